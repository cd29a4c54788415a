// SPDX-License-Identifier: MIT
// dialogs/select_game.cpp -- the Select Game dialog and its number field.
#include "dialogs/select_game.h"

#include "dialogs/dialog.h"
#include "game/board.h"
#include "gui/buttons.h"
#include "gui/frame.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/reveal.h"
#include "table/start.h"
#include "video/keys.h"
#include "video/overlay.h"
#include "video/system.h"

// Runs the Select Game dialog: it opens the window, keeps the number typed into its field and
// answers the Ok and Cancel buttons. open_select_game draws the window, resets typed_number and
// field_digits, sets dialog_kind and adds a hot area over the field. After that, select_game_key
// edits the number and redraws it and the caret in dialog_image before copying the field to the
// screen. select_game_release handles the buttons. Both do nothing unless select_game_open finds
// this dialog's window and image.
int typed_number = 0;
int field_digits = 0;

namespace {

constexpr int WIN_W = 230, WIN_H = 170;
// The number field, window coordinates: its sunken frame and its hot area.
constexpr int FIELD_X1 = 86, FIELD_Y1 = 87, FIELD_X2 = 140, FIELD_Y2 = 110;
constexpr int FIELD_W = 54, FIELD_H = 23;
constexpr int NUMBER_X = 89, NUMBER_Y = 90;
constexpr int CARET_X = 91, CARET_TOP = 90, CARET_BOTTOM = 107;
constexpr int DIGIT_STEP = 8;   // the caret moves this far per digit
// Regions after the window: the close box (+1), then these.
constexpr int OK_OFFSET = 2, CANCEL_OFFSET = 3;
constexpr int OK_ID = 1, CANCEL_ID = 2;

void draw_caret(int colour)
{
    // The caret advances one step per digit: after three digits it stands at 91 + 3 * 8 = 115.
    const int x = CARET_X + DIGIT_STEP * field_digits;
    rect(dialog_image, x, CARET_TOP, x + 1, CARET_BOTTOM, colour);
}

void print_number()
{
    textprintf_ex(dialog_image, dialog_font(), NUMBER_X, NUMBER_Y, ZERO, -1, "%d", typed_number);
}

void show_field()
{
    const Region &win = regions[dialog_window];
    // Only the field's rectangle is copied to the screen, 55 by 24 pixels because both edges are
    // included.
    put_with_pointer(dialog_image, FIELD_X1, FIELD_Y1, win.x + FIELD_X1, win.y + FIELD_Y1,
                     FIELD_X2 - FIELD_X1 + 1, FIELD_Y2 - FIELD_Y1 + 1);
}

bool select_game_open()
{
    return dialog_kind == DIALOG_SELECT_GAME && dialog_window > 0 && dialog_window < region_count &&
           dialog_image;
}

void answer_ok()
{
    const int number = typed_number;
    close_dialog_window();
    if (number > 0)
        request_game(START_NUMBERED, number);   // its reset_game clears select_game_state
    else if (cards_left == 0)
        select_game_state = 1;   // nothing typed, nothing on the table
}

}   // namespace

void open_select_game()
{
    // press, release, closing, moved
    static constexpr DialogHandlers handlers = {nullptr, select_game_release, nullptr, nullptr};
    // If the window cannot open, nothing is drawn and dialog_kind keeps its old value.
    if (!open_dialog_window(dialog_x(WIN_W), dialog_y(WIN_H), WIN_W, WIN_H, handlers))
        return;
    draw_dialog_title("Select Game");
    textout_ex(dialog_image, dialog_font(), "Select a game number", 40, 40, ZERO, -1);
    textout_ex(dialog_image, dialog_font(), "from 1 to 32000", 65, 56, ZERO, -1);
    draw_frame(dialog_image, FIELD_X1, FIELD_Y1, FIELD_X2, FIELD_Y2, FRAME_CHECK_OFF, FRAME_COPY);
    // The count is cleared before the first caret is drawn, so the caret starts at CARET_X.
    field_digits = 0;
    draw_caret(ZERO);
    make_button(dialog_image, "Ok", 67, 130, 40, 125, 70, 25, OK_ID);
    make_button(dialog_image, "Cancel", 132, 130, 120, 125, 70, 25, CANCEL_ID);

    select_game_state = 0;
    dialog_kind = DIALOG_SELECT_GAME;
    typed_number = 0;
    const Region &win = regions[dialog_window];
    Region field{};
    field.kind = REGION_WINDOW;
    field.code = INTERFACE_CODE;
    field.id = HOT_AREA_ID;
    field.x = win.x + FIELD_X1;
    field.y = win.y + FIELD_Y1;
    field.w = FIELD_W;
    field.h = FIELD_H;
    const int r = add_region(field);
    // A negative index means the field got no region, so it gets no hover entry either.
    if (r >= 0)
        add_hover_entry(r);
    show_dialog_window();
}

void select_game_key(int key_code)
{
    if (!select_game_open())
        return;
    // The low byte of the key is read as a character, so the key '7' gives d = 7. Typing 1 after
    // 3200 would make 32001, which is above GAME_NUMBERS and refused.
    const int d = (key_code & 0xff) - '0';
    if (d >= 0 && d <= 9 && typed_number * 10 + d > 0 && typed_number * 10 + d <= GAME_NUMBERS) {
        // A leading 0 makes 0 and is refused; a sixth digit would pass 32000.
        draw_caret(col_white);
        typed_number = typed_number * 10 + d;
        print_number();
        field_digits++;
        draw_caret(ZERO);
    } else if (key_code == K_BACKSPACE && typed_number > 0) {
        // The whole inside of the field is cleared because the number gets shorter. When it drops
        // to 0 nothing is printed, so the field looks empty.
        rectfill(dialog_image, FIELD_X1 + 2, FIELD_Y1 + 2, FIELD_X1 + FIELD_W - 2,
                 FIELD_Y1 + FIELD_H - 2, col_white);
        typed_number /= 10;
        if (typed_number > 0)
            print_number();
        field_digits--;
        draw_caret(ZERO);
    }
    // The field is copied to the screen even when the key was ignored.
    show_field();
}

void select_game_release()
{
    if (!select_game_open())
        return;
    // Ok is checked first, and once it has been answered Cancel is not looked at.
    if (release_control(dialog_window + OK_OFFSET, FRAME_BUTTON_UP)) {
        answer_ok();
        return;
    }
    if (release_control(dialog_window + CANCEL_OFFSET, FRAME_BUTTON_UP))
        dismiss_dialog();
}
