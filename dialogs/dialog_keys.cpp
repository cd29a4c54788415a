// SPDX-License-Identifier: MIT
// dialogs/dialog_keys.cpp -- see the header.
#include "dialogs/dialog_keys.h"

#include "dialogs/dialog.h"
#include "dialogs/options.h"
#include "dialogs/select_game.h"
#include "game/board.h"
#include "table/start.h"
#include "video/keys.h"

namespace {

bool information_window_open()
{
    return dialog_window > 0 && (dialog_kind == DIALOG_ABOUT_AUTHOR ||
                                 dialog_kind == DIALOG_ABOUT || dialog_kind == DIALOG_CREDITS);
}

// F2 over Credits, About Tresselin or About Author with no game on the table.
void special_deal_key()
{
    const int kind = dialog_kind;
    close_dialog_window();
    if (kind == DIALOG_ABOUT_AUTHOR)
        request_game(START_DESCENDING_COLUMNS, 0);
    else if (kind == DIALOG_ABOUT)
        request_game(START_DESCENDING_ROWS, 0);
    else
        request_game(START_FACE_DOWN, FACE_DOWN_DEAL);
}

}   // namespace

void dialog_key(int k)
{
    if (k == K_F2 && information_window_open() && cards_left == 0)
        special_deal_key();
    if (k == K_ESC && dialog_window > 0)
        dismiss_dialog();
    if (dialog_kind == DIALOG_SELECT_GAME)
        select_game_key(k);
    if (dialog_kind == DIALOG_OPTIONS)
        options_key(k);   // the speed field
}
