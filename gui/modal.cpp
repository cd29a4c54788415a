// SPDX-License-Identifier: MIT
// gui/modal.cpp -- see the header.
#include "gui/modal.h"

int window_open = 0;
int keys_enabled = 1;
int table_hover_enabled = 1;
int dialog_window = -1;
int browser_open = 0;
int player_window_open = 0;
// Starts at 1 because no game is in progress at start-up, so Select Game may open at once without
// asking.
int select_game_state = 1;
int restart_enabled = 0;
int confirm_for_exit = 0;
int confirm_for_restart = 0;
int menu_request[MENU_ROWS][MENU_SLOTS] = {};
int dialog_pending = 0;
int player_open_request = 0;
int browser_request = 0;
int browser_mode = 0;
int background_apply_request = 0;
GameRequest game_request = {0, 0, 0};

// Sets the entry and dialog_pending together, so the dialog manager runs this pass and finds the
// column it must serve.
void raise_menu_request(int row, int column)
{
    menu_request[row][column] = 1;
    dialog_pending = 1;
}

// Does not touch dialog_pending: the main loop reads browser_request itself.
void raise_browser_request(int mode)
{
    browser_request = 1;
    browser_mode = mode;
}

// A second call before the loop starts the deal overwrites the first.
void request_game(int kind, int number) { game_request = {1, kind, number}; }
