// SPDX-License-Identifier: MIT
// table/render.cpp -- board rendering.
#include "table/render.h"

#include "game/board.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <cstdio>

void (*card_drawn_observer)(int code, int x, int y) = nullptr;

namespace {

void components(BITMAP *pic, int c, int &r, int &g, int &b)
{
    const int depth = bitmap_color_depth(pic);
    r = getr_depth(depth, c);   // through the palette in the 8-bit mode
    g = getg_depth(depth, c);
    b = getb_depth(depth, c);
}

void print_label(const char *prefix)
{
    char text[32];
    if (snprintf(text, sizeof text, "%s%d", prefix, game_number) >= (int)sizeof text)
        return;
    textout_ex(back_buffer, dialog_font(), text, label_x(), label_y(), 0, -1);
}

}   // namespace

BITMAP *card_picture(int code)
{
    if (special_deal == 2 || !is_card(code))
        return data_bitmap(CARD_BACK);
    return data_bitmap(code);
}

int label_x() { return screen_w() - 100; }

int label_y() { return bars_on() ? 30 : 3; }

void draw_with_pointer(BITMAP *src, int sx, int sy, int x, int y, int w, int h, bool masked)
{
    {
        PointerGuard guard;
        if (masked)
            masked_blit(src, back_buffer, sx, sy, x, y, w, h);
        else
            blit(src, back_buffer, sx, sy, x, y, w, h);
    }
    show_area(x, y, w, h);
}

void draw_game_label()
{
    {
        PointerGuard guard;
        // The deal on the table, not the settings: Options may have chosen another generator
        // for the next game, and the face-down Credits deal is Alrand's whatever they say.
        if (dealt_ms == 1)
            print_label("#MS ");
        if (dealt_alrand == 1)
            print_label("#AL ");   // both set by a hand-edited file: printed on top of each other
    }
    show_area(label_x(), label_y(), LABEL_W, LABEL_H);
}

void lay_out_deal()
{
    draw_game_label();
    for (int c = 1; c <= 8; c++) {
        const int x = cascade_x(c);
        const int rows = c <= 4 ? 7 : 6;
        for (int r = 0; r < rows; r++) {
            const int code = board[c][r];
            if (!is_card(code))
                break;   // only the deals and layouts fill the board, and they fill it whole
            const int y = cascade_row_y(r);
            const bool last = r == rows - 1;
            Region reg = {};
            reg.kind = CARD_KIND;
            reg.code = code;
            reg.exposed = last ? 1 : 0;
            reg.w = CARD_W;
            reg.h = CARD_H;
            reg.x = x;
            reg.y = y;
            reg.hit_top = cascade_top;
            reg.enabled = 2;
            const int index = add_region(reg);
            if (last && index >= 0)
                add_hover_entry(index);
            draw_with_pointer(card_picture(code), 0, 0, x, y, CARD_W, CARD_H, true);
            if (card_drawn_observer)
                card_drawn_observer(code, x, y);
        }
    }
}

void redraw_board()
{
    draw_game_label();
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < BOARD_ROWS && is_card(board[c][r]); r++)
            draw_with_pointer(card_picture(board[c][r]), 0, 0, cascade_x(c), cascade_row_y(r),
                              CARD_W, CARD_H, true);
    for (const Cell &cell : cells)
        if (cell.code != CARD_NONE)
            draw_with_pointer(card_picture(cell.code), 0, 0, cell.x + 1, cell.y + 1, CARD_W, CARD_H,
                              true);
}

void draw_inverted_card(BITMAP *pic)
{
    rectfill(scratch_b, INVERT_X, INVERT_Y - 1 - pointer_h, 800, INVERT_Y - 1, col_mask);
    const int pic_mask = bitmap_mask_color(pic);
    const int white = makecol(255, 255, 255);
    const int black = makecol(0, 0, 0);
    const int cyan = makecol(0, 255, 255);
    bool yellow = false, red = false, has_black = false;
    for (int y = 0; y < CARD_H; y++)
        for (int x = 0; x < CARD_W; x++) {
            const int c = getpixel(pic, x, y);
            if (c == pic_mask) {
                // The rounded corners stay see-through: inverted they would turn green and be
                // left behind on the table when the card is drawn normal again.
                putpixel(scratch_b, INVERT_X + x, INVERT_Y + y, col_mask);
                continue;
            }
            int r, g, b;
            components(pic, c, r, g, b);
            yellow = yellow || (r == 255 && g == 255 && b == 0);
            red = red || (r == 255 && g == 0 && b == 0);
            has_black = has_black || (r == 0 && g == 0 && b == 0);
            putpixel(scratch_b, INVERT_X + x, INVERT_Y + y, makecol(255 - r, 255 - g, 255 - b));
        }
    // A red number card shows cyan where its paper was; a black one where its ink was; a court
    // card (it has yellow) keeps the plain negative.
    int from = -1;
    if (!yellow && red)
        from = white;
    else if (!yellow && has_black)
        from = black;
    if (from >= 0)
        for (int y = 0; y < CARD_H; y++)
            for (int x = 0; x < CARD_W; x++)
                if (getpixel(scratch_b, INVERT_X + x, INVERT_Y + y) == from)
                    putpixel(scratch_b, INVERT_X + x, INVERT_Y + y, cyan);
    cut_card_corners(scratch_b, 1);
}

void draw_selected_card(int region)
{
    if (region < 0 || region >= region_count)
        return;
    const Region &r = regions[region];
    draw_inverted_card(card_picture(r.code));
    draw_with_pointer(scratch_b, INVERT_X, INVERT_Y, r.x, r.y, CARD_W, CARD_H, true);
}

void draw_normal_card(int region)
{
    if (region < 0 || region >= region_count)
        return;
    const Region &r = regions[region];
    draw_with_pointer(card_picture(r.code), 0, 0, r.x, r.y, CARD_W, CARD_H, true);
}
