// SPDX-License-Identifier: MIT
// table/win.cpp -- the win step and the 8-bit celebration.
#include "table/win.h"

#include "game/board.h"
#include "game/stats.h"
#include "gui/modal.h"
#include "table/render.h"
#include "video/config.h"
#include "video/system.h"

#include <allegro.h>

namespace {

// Both enlargements are built in scratch_b from (0, 0) and copied from there.
void zoom_win_picture()
{
    // Fills col_mask strips just right of and below the 320 x 320 area, then draws the 32 x 32 win
    // picture there as 10 x 10 blocks.
    rectfill(scratch_b, 320, 0, 340, 320, col_mask);
    rectfill(scratch_b, 0, 320, 320, 347, col_mask);
    BITMAP *pic = data_bitmap(WIN_PICTURE);
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++)
            rectfill(scratch_b, 10 * i, 10 * j, 10 * i + 9, 10 * j + 9, getpixel(pic, i, j));
}

// Prints text on felt in scratch_a, then enlarges its top-left 100 x 16 pixels three times across
// and five times down, filling a 300 x 80 area of scratch_b.
void zoom_text(const char *text)
{
    rectfill(scratch_a, 0, 0, 200, 25, col_felt);
    textout_ex(scratch_a, dialog_font(), text, 0, 0, makecol(128, 248, 240), -1);
    rectfill(scratch_b, 300, 0, 330, 80, col_mask);
    rectfill(scratch_b, 0, 300, 80, 330, col_mask);
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 100; i++)
            rectfill(scratch_b, 3 * i, 5 * j, 3 * i + 2, 5 * j + 4, getpixel(scratch_a, i, j));
}

struct FaceBox {
    int x1, y1, x2, y2;       // the box
    int sx1, sy1, sx2, sy2;   // its inner square
};

// Fullscreen moves the box 72 pixels right; the status bar, in a window, moves it 27 pixels down.
FaceBox face_box()
{
    if (fullscreen == 1)
        return {361, 52, 433, 138, 381, 79, 413, 111};
    if (status_bar == 1)
        return {289, 52, 361, 138, 309, 79, 341, 111};
    return {289, 25, 361, 111, 309, 52, 341, 84};
}

}   // namespace

void celebrate_win()
{
    const bool full = fullscreen == 1;
    zoom_win_picture();
    draw_with_pointer(scratch_b, 0, 0, full ? 50 : 15, full ? 190 : 159, 320, 320, false);
    // Each zoom overwrites scratch_b, so each must reach the screen before the next is built; "You
    // Win" copies only 200 of the 300 columns.
    zoom_text("Congratulations");
    draw_with_pointer(scratch_b, 0, 0, full ? 430 : 340, full ? 250 : 180, 300, 80, false);
    zoom_text("You Win");
    draw_with_pointer(scratch_b, 0, 0, full ? 500 : 412, full ? 330 : 260, 200, 80, false);

    const FaceBox f = face_box();
    rectfill(scratch_b, f.x1, f.y1, f.x2, f.y2, col_mask);
    rectfill(scratch_b, f.sx1, f.sy1, f.sx2, f.sy2, col_felt);
    // Only the inner square reaches the screen, at the coordinates it has in scratch_b: 33 x 33
    // pixels.
    draw_with_pointer(scratch_b, f.sx1, f.sy1, f.sx1, f.sy1, f.sx2 - f.sx1 + 1, f.sy2 - f.sy1 + 1,
                      false);
}

void win_step()
{
    if (color_class == 1)
        celebrate_win();
    table_hover_enabled = 0;
    select_game_state = 1;
    // Special layouts are never counted or saved.
    if (special_deal == 0) {
        game_stats.finished = 1;
        record_result();
    }
}
