// SPDX-License-Identifier: MIT
// gui/frame.cpp -- the widget renderer. Every element is drawn in scratch_a first and reaches
// its target in one copy, so the screen is written once per element and the pressed looks can
// shift the face that is already there (caption and picture move with the button).
#include "gui/frame.h"

#include "video/pointer.h"
#include "video/system.h"

namespace {


int W, H;   // of the element being drawn: it covers (W+1) x (H+1) pixels

BITMAP *s() { return scratch_a; }

// The named edges of an element, in local coordinates.
void bottom(int c) { line(s(), 0, H, W, H, c); }
void right(int c) { line(s(), W, H, W, 0, c); }
void inner_bottom(int c) { line(s(), 1, H - 1, W - 1, H - 1, c); }
void inner_right(int c) { line(s(), W - 1, H - 1, W - 1, 1, c); }
void left(int c) { line(s(), 0, 0, 0, H - 1, c); }
void top(int c) { line(s(), 0, 0, W - 1, 0, c); }
void inner_left(int c) { line(s(), 1, 1, 1, H - 2, c); }
void inner_top(int c) { line(s(), 1, 1, W - 2, 1, c); }

// Moves the face already drawn by one pixel diagonally: the caption goes along with it instead
// of being drawn again.
void shift_face(int from, int to, int n)
{
    blit(scratch_a, scratch_b, 0, 0, 0, 0, W + 1, H + 1);
    blit(scratch_b, scratch_a, from, from, to, to, W - n, H - n);
}

void bevel(int outer_br, int inner_br, int outer_tl, int inner_tl)
{
    bottom(outer_br);
    right(outer_br);
    inner_bottom(inner_br);
    inner_right(inner_br);
    left(outer_tl);
    top(outer_tl);
    inner_left(inner_tl);
    inner_top(inner_tl);
}

// Radio button ring, fixed 12 x 12: {x1, y1, x2, y2, colour slot}.
enum RingColour { SHADOW, ZEROC, LIGHT, WHITE };
struct RingLine {
    int x1, y1, x2, y2;
    RingColour colour;
};
const RingLine RING[] = {
    {4, 0, 7, 0, SHADOW},   {4, 1, 7, 1, ZEROC},    {4, 10, 7, 10, LIGHT},  {4, 11, 7, 11, WHITE},
    {2, 1, 3, 1, SHADOW},   {2, 2, 3, 2, ZEROC},    {2, 9, 3, 9, LIGHT},    {2, 10, 3, 10, WHITE},
    {8, 1, 9, 1, SHADOW},   {8, 2, 9, 2, ZEROC},    {8, 9, 9, 9, LIGHT},    {8, 10, 9, 10, WHITE},
    {0, 4, 0, 7, SHADOW},   {1, 4, 1, 7, ZEROC},    {10, 4, 10, 7, LIGHT},  {11, 4, 11, 7, WHITE},
    {1, 2, 1, 3, SHADOW},   {10, 2, 10, 3, WHITE},  {1, 8, 1, 9, SHADOW},   {10, 8, 10, 9, WHITE},
    {2, 3, 2, 3, ZEROC},    {9, 3, 9, 3, LIGHT},    {2, 8, 2, 8, ZEROC},    {9, 8, 9, 8, LIGHT},
};

int ring_colour(RingColour c)
{
    switch (c) {
    case SHADOW: return col_shadow;
    case LIGHT: return col_light;
    case WHITE: return col_white;
    default: return ZERO;
    }
}

// The check mark of a ticked box.
const int CHECK_MARK[][4] = {{3, 7, 5, 9}, {3, 6, 5, 8}, {3, 5, 6, 8},
                             {6, 6, 9, 3}, {6, 7, 9, 4}, {6, 8, 9, 5}};

// Draws base style `b` into scratch_a. The styles are tried in a fixed order and several of
// them end by becoming a later one (a pressed button shifts its face, then draws the sunken
// bevel), so `b` is rewritten on the way down rather than returned from.
void draw_base(int b)
{
    BITMAP *a = scratch_a;
    if (b >= 53 && b <= 55) {
        rectfill(a, 0, 0, W + 1, H + 1, col_face);
        if (b != 53)
            rectfill(a, 2, 2, 9, 9, col_white);
        for (const RingLine &l : RING)
            line(a, l.x1, l.y1, l.x2, l.y2, ring_colour(l.colour));
    }
    if (b == 54) {
        rect(a, 5, 4, 6, 7, ZERO);
        rect(a, 4, 5, 7, 6, ZERO);
    }
    if (b >= 56 && b <= 59) {
        rectfill(a, 2, 2, W - 2, H - 2, col_white);
        bevel(col_white, col_light, ZERO, col_shadow);
    }
    if (b == 58 || b == 59) {
        rectfill(a, 2, 2, 10, 10, col_face);
        if (b == 59)
            b = 57;
    }
    if (b == 57)
        for (const auto &m : CHECK_MARK)
            line(a, m[0], m[1], m[2], m[3], ZERO);
    if (b == 1) {
        rectfill(a, 2, 2, W - 2, H - 2, col_face);
        b = 0;
    }
    if (b == 10) {
        shift_face(3, 4, 5);
        b = 5;
    }
    if (b == 14) {
        shift_face(2, 3, 5);
        b = 5;
    }
    if (b == 15) {
        shift_face(3, 2, 4);
        b = 0;
    }
    if (b == 11) {
        shift_face(4, 3, 5);
        b = 0;
    }
    if (b == 0)
        bevel(ZERO, col_shadow, col_white, col_light);
    if (b == 30) {
        rectfill(a, 2, 2, W - 2, H - 2, col_face);
        b = 31;
    }
    if (b == 31)
        bevel(ZERO, col_shadow, col_light, col_white);
    if (b == 32) {
        rect(a, 0, 0, W, H, col_shadow);
        rect(a, 1, 1, W - 1, H - 1, col_face);
    }
    if (b == 2) {
        bottom(col_shadow);
        right(col_shadow);
        left(col_white);
        top(col_white);
    }
    if (b == 3) {
        shift_face(1, 2, 3);
        bottom(col_white);
        right(col_white);
        left(col_shadow);
        top(col_shadow);
    }
    if (b == 4)
        rect(a, 0, 0, W, H, col_face);
    if (b == 7) {
        shift_face(2, 1, 2);
        rect(a, 0, 0, W, H, col_face);
    }
    if (b == 5)
        bevel(col_light, col_white, ZERO, col_shadow);
    if (b == 100 || b == 101) {
        const int lower_right = b == 100 ? col_bright_green : col_black;
        const int upper_left = b == 100 ? col_black : col_bright_green;
        rectfill(a, 0, 0, W, H, col_felt);
        line(a, 1, H, W, H, lower_right);
        line(a, W, 1, W, H, lower_right);
        line(a, 0, 0, 0, H, upper_left);
        line(a, 0, 0, W - 1, 0, upper_left);
    }
}

} // namespace

void draw_frame(BITMAP *bmp, int x1, int y1, int x2, int y2, int style)
{
    W = x2 - x1;
    H = y2 - y1;
    int mode = 0, base = style;
    if (style > 600) {
        mode = 2;
        base = style - 600;
    } else if (style > 500) {
        mode = 1;
        base = style - 500;
    }

    // Styles made of lines only keep the face that is already there, so the target area
    // comes into scratch_a first, with the pointer taken out of it.
    if (mode == 0)
        grab_area(bmp, x1, y1, W + 1, H + 1);
    draw_base(base);
    if (mode == 0)
        blit_with_pointer(bmp, x1, y1, W + 1, H + 1);
    else if (mode == 2)
        blit(scratch_a, bmp, 0, 0, x1, y1, W + 1, H + 1);
}

void draw_frame(BITMAP *bmp, int x1, int y1, int x2, int y2, int base, int mode)
{
    const int offset = mode == FRAME_COPY ? 600 : mode == FRAME_IN_SCRATCH ? 500 : 0;
    draw_frame(bmp, x1, y1, x2, y2, base + offset);
}
