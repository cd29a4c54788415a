// SPDX-License-Identifier: MIT
// gui/modal.h -- the modal state every floor above reads, and the requests handlers raise.
//
// Only one modal window is open at a time (a dialog, the file browser or the player window);
// while it is, window_open is 1 and the table, the menus and the function keys rest.
// Handlers never open a window or start a game themselves: they raise a request here and the
// main loop serves it at its point in the pass, when no drawing is half done.
#pragma once

#include "gui/menu_model.h"

extern int window_open;           // a modal window is open: table, menus and function keys rest
extern int keys_enabled;          // 0 while a window is open: menu keys and function keys rest
extern int table_hover_enabled;   // the face follows the pointer; 0 while a window is open or
                                  // after a win
extern int dialog_window;         // region index of the open dialog window, -1 none
extern int browser_open;          // the file browser's window is open
extern int player_window_open;    // the player window is on screen (under the browser, it
                                  // waits for the browser to close and give input back)
extern int confirm_for_exit;      // the confirmation is asked for Exit
extern int confirm_for_restart;   // ... for Restart Game
extern int restart_enabled;       // Restart Game may be chosen; set only by a New Game with no game
                                  // in progress
extern int select_game_state;     // 1 Select Game may open at once; 0 a game is in progress, ask
                                  // first; 2 the open confirmation asks on Select Game's behalf

// menu_request[row][column]: 1 while a command waits for the dialog manager. Raised together
// with dialog_pending; cleared by the dialog manager when it acts.
extern int menu_request[MENU_ROWS][MENU_SLOTS];
extern int dialog_pending;   // the dialog manager runs this pass
// The one way to ask the dialog manager for a menu command.
void raise_menu_request(int row, int column);

extern int player_open_request;   // the main loop opens the player window this pass
extern int browser_request;       // the main loop opens the browser this pass
extern int browser_mode;          // the mode it opens in: 1 music, 2 picture
constexpr int BROWSER_MUSIC = 1;
constexpr int BROWSER_PICTURE = 2;
void raise_browser_request(int mode);
extern int background_apply_request;   // apply the chosen picture this pass

// A new deal asked for by a handler; the loop starts it once the handler has returned.
struct GameRequest {
    int pending;   // 1 while a deal waits
    int kind;      // START_* of the table's start_game
    int number;    // the deal number for a numbered start
};
extern GameRequest game_request;
void request_game(int kind, int number);
