// SPDX-License-Identifier: MIT
// dialogs/confirm.cpp -- "Are you sure you want to quit this game ?" and its answers.
#include "dialogs/confirm.h"

#include "dialogs/dialog.h"
#include "game/board.h"
#include "game/stats.h"
#include "gui/buttons.h"
#include "gui/frame.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/reveal.h"
#include "table/start.h"
#include "video/input.h"
#include "video/system.h"

#include <cstdlib>

namespace {

constexpr int WIN_W = 320, WIN_H = 110;
constexpr int YES_OFFSET = 2, NO_OFFSET = 3;   // after the window and its close box
constexpr int YES_ID = 3, NO_ID = 4;

bool confirmation_open()
{
    return dialog_kind == DIALOG_CONFIRM && dialog_window > 0 && dialog_window < region_count;
}

void answer_yes()
{
    const bool for_exit = confirm_for_exit == 1;
    const bool for_restart = confirm_for_restart == 1;
    const bool for_select = select_game_state == 2;
    close_dialog_window();
    if (cards_left != 0 && special_deal == 0)
        record_result();   // the abandoned game counts as lost
    confirm_for_exit = 0;
    confirm_for_restart = 0;
    if (!for_select && !for_exit && for_restart)
        request_game(START_RESTART, game_number);
    else if (!for_select && !for_exit)
        request_game(START_NUMBERED, rand() % GAME_NUMBERS);
    if (for_exit)
        quit_requested = 1;
    if (for_select) {
        // The old deal stays on the table until a number is chosen; the dialog manager runs
        // later in this same pass and opens Select Game.
        select_game_state = 1;
        menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
        dialog_pending = 1;
    }
}

}   // namespace

void open_confirmation()
{
    // press, release, closing, moved
    static constexpr DialogHandlers handlers = {nullptr, confirmation_release, nullptr, nullptr};
    if (!open_dialog_window(dialog_x(WIN_W), dialog_y(WIN_H), WIN_W, WIN_H, handlers))
        return;
    draw_dialog_title("Tresselin");
    textout_ex(dialog_image, dialog_font(), CONFIRM_TEXT, 20, 40, ZERO, -1);
    make_button(dialog_image, "YES", 106, 75, 80, 70, 75, 25, YES_ID);
    make_button(dialog_image, "NO", 194, 75, 165, 70, 75, 25, NO_ID);
    dialog_kind = DIALOG_CONFIRM;
    show_dialog_window();
}

void confirmation_release()
{
    if (!confirmation_open())
        return;
    if (release_control(dialog_window + YES_OFFSET, FRAME_BUTTON_UP)) {
        answer_yes();
        return;
    }
    if (release_control(dialog_window + NO_OFFSET, FRAME_BUTTON_UP))
        dismiss_dialog();
}
