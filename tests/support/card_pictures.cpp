// SPDX-License-Identifier: MIT
// tests/support/card_pictures.cpp -- see the header.
#include "support/card_pictures.h"

#include <allegro.h>

#include "game/board.h"

namespace {

// The three pixels at each corner that the table's rounded cards leave out.
bool cut_corner(int px, int py)
{
    // px and py are folded onto the nearest corner, so both ends of the card are checked with the
    // same test.
    const int cx = px < 2 ? px : CARD_W - 1 - px;
    const int cy = py < 2 ? py : CARD_H - 1 - py;
    // cx + cy <= 1 keeps (0,0), (1,0) and (0,1): three pixels per corner.
    return cx >= 0 && cy >= 0 && cx < 2 && cy < 2 && cx + cy <= 1;
}

}   // namespace

DATAFILE *game_cards()
{
    // Cached across calls. A failed load leaves it null, so the next call tries again.
    static DATAFILE *data = nullptr;
    if (!data) {
        headless_library();
        set_color_depth(32);
        // Converts to 32-bit while keeping the mask colour, so transparent pixels can still be
        // recognised.
        set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
        data = load_datafile(GAME_DIR "/data.dat");
    }
    return data;
}

bool shows_card(const GameRun &run, int code, int x, int y, int rows)
{
    DATAFILE *data = game_cards();
    if (!data)
        return false;
    BITMAP *pic = static_cast<BITMAP *>(data[code].dat);
    for (int py = 0; py < rows; py++)
        for (int px = 0; px < CARD_W; px++) {
            const int c = getpixel(pic, px, py);
            if (c == bitmap_mask_color(pic) || cut_corner(px, py))
                continue;
            // Any visible pixel whose colour differs from the shot fails the whole card.
            if (!run.looks(x + px, y + py, Rgb{getr32(c), getg32(c), getb32(c)}))
                return false;
        }
    return true;
}

bool shows_card(const GameRun &run, int code, int x, int y)
{
    return shows_card(run, code, x, y, CARD_H);
}
