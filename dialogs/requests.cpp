// SPDX-License-Identifier: MIT
// dialogs/requests.cpp -- the dialog manager: turns the requests raised by menu items,
// function keys and the title bar's close box into dialogs or immediate actions. It runs in
// any pass with dialog_pending set, after the press and release handlers, and serves the
// requests in a fixed order, so a step that raises a request further down the list (Exit and
// Restart raise New Game) is served in the same pass.
#include "dialogs/browser.h"
#include "dialogs/confirm.h"
#include "dialogs/dialog.h"
#include "dialogs/info_windows.h"
#include "dialogs/options.h"
#include "dialogs/select_game.h"
#include "dialogs/statistics.h"
#include "game/board.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/reveal.h"
#include "table/start.h"
#include "video/config.h"
#include "video/input.h"
#include "video/system.h"

#include <cstdlib>

namespace {

// Takes a request off the list; true when it was there.
bool take(int row, int column)
{
    if (menu_request[row][column] != 1)
        return false;
    menu_request[row][column] = 0;
    return true;
}

bool game_in_progress() { return cards_left != 0; }

void new_random_game()
{
    game_number = rand() % GAME_NUMBERS;
    start_game(START_NUMBERED, game_number);
    // The hover pass repaints the titles from these (the table under them was just redrawn).
    open_menu = 0;
    regions[0].enabled = 1;
    regions[1].enabled = 1;
    restart_enabled = 1;
    // ... in this same pass, even if the pointer did not move: until it runs, open_menu names
    // the Game title and the next press anywhere would open its menu.
    hover_refresh = 1;
}

}   // namespace

void run_dialog_requests()
{
    if (dialog_window > 0) {
        // One dialog at a time. A request can only get here past the modal flags through a
        // menu left open under a window; serving it would open a second window or rebuild the
        // region table under the open one.
        for (auto &row : menu_request)
            for (int &r : row)
                r = 0;
        dialog_pending = 0;
        return;
    }
    if (take(MENU_GAME, REQ_EXIT)) {
        if (!game_in_progress()) {
            quit_requested = 1;
        } else {
            menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
            confirm_for_exit = 1;
        }
    }
    if (take(MENU_GAME, REQ_RESTART)) {
        if (!game_in_progress()) {
            start_game(START_RESTART, game_number);
        } else {
            menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
            confirm_for_restart = 1;
        }
    }
    if (take(MENU_GAME, REQ_SELECT_GAME)) {
        if (game_in_progress() && select_game_state == 0) {
            menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
            select_game_state = 2;   // the confirmation below asks on Select Game's behalf
        }
        if (select_game_state == 1)
            open_select_game();
    }
    if (take(MENU_GAME, REQ_NEW_GAME)) {
        if (game_in_progress())
            open_confirmation();
        else
            new_random_game();
    }
    // Each window opens only while none is: a later one in this list finds the first open and
    // is dropped, as a second window cannot be laid over the first.
    if (take(MENU_GAME, REQ_STATISTICS))
        open_statistics();
    if (take(MENU_GAME, REQ_OPTIONS))
        open_options();
    // There is no undo.
    take(MENU_GAME, REQ_UNDO);
    if (take(MENU_HELP, REQ_HELP))
        open_help();
    if (take(MENU_HELP, REQ_CREDITS))
        open_credits();
    if (take(MENU_HELP, REQ_ABOUT))
        open_about();
    if (take(MENU_HELP, REQ_ABOUT_AUTHOR))
        open_about_author();
    if (take(MENU_EXTRAS, 0)) {
        if (color_class == 2 && background == 1) {
            browser_request = 1;
            browser_mode = 2;   // picture mode
        } else {
            player_open_request = 1;
        }
    }
    if (take(MENU_EXTRAS, 1))
        player_open_request = 1;
    dialog_pending = 0;
}
