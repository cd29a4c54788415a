// SPDX-License-Identifier: MIT
// table/cells.cpp -- the cell row: four free cells, the face box, four home cells.
//
// On felt the cells are outlines from the widget renderer. On a picture they are tinted
// patches of the picture itself; the tint is applied to table_image straight after the picture
// was tiled there, so it never accumulates, and later redraws of the table copy it instead of
// recomputing it.
#include "table/cells.h"

#include "gui/frame.h"
#include "table/face.h"
#include "video/config.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cstdint>

namespace {

int clamp255(int v) { return std::min(255, std::max(0, v)); }

// Light pixels are darkened and dark ones lightened, so a cell stands out on any picture.
// Returns the amount to add to each component.
int adjust_step(int r, int g, int b, int a) { return (r <= 134 && g <= 134 && b <= 134) ? a : -a; }

int adjust(int depth, int c, int a)
{
    const int r = getr_depth(depth, c), g = getg_depth(depth, c), b = getb_depth(depth, c);
    const int d = adjust_step(r, g, b, a);
    return makecol_depth(depth, clamp255(r + d), clamp255(g + d), clamp255(b + d));
}

int shift_all(int depth, int c, int d)
{
    return makecol_depth(depth, clamp255(getr_depth(depth, c) + d),
                         clamp255(getg_depth(depth, c) + d), clamp255(getb_depth(depth, c) + d));
}

// Applies adjust to every pixel of [x1, x2) x [y1, y2), clipped to the bitmap.
void tint_area(BITMAP *bmp, int x1, int y1, int x2, int y2, int a)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, bmp->w);
    y2 = std::min(y2, bmp->h);
    const int depth = bitmap_color_depth(bmp);
    if (depth == 32) {
        // The common case reads the rows directly with the inline 32-bit component readers:
        // eight cells once per deal add up.
        for (int y = y1; y < y2; y++) {
            uint32_t *row = reinterpret_cast<uint32_t *>(bmp->line[y]);
            for (int x = x1; x < x2; x++) {
                const int c = (int)row[x];
                const int r = getr32(c), g = getg32(c), b = getb32(c);
                const int d = adjust_step(r, g, b, a);
                row[x] = (uint32_t)makecol32(clamp255(r + d), clamp255(g + d), clamp255(b + d));
            }
        }
        return;
    }
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            putpixel(bmp, x, y, adjust(depth, getpixel(bmp, x, y), a));
}

template <typename F> void recolour_line(BITMAP *bmp, int x1, int y1, int x2, int y2, F f)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (x >= 0 && y >= 0 && x < bmp->w && y < bmp->h)
                putpixel(bmp, x, y, f(getpixel(bmp, x, y)));
}

// Felt: outlines from the widget renderer. Returns the width of the strip to put on screen.
int draw_felt_cells(int x0, int y0, bool full)
{
    int x = x0;
    for (int i = 0; i < 4; i++, x += 72)
        draw_frame(table_image, x, y0, x + 71, y0 + 96, FRAME_CELL_SUNKEN, FRAME_COPY);
    const int kx = full ? x + 20 : x + 14;
    draw_frame(table_image, kx, y0 + 26, kx + 37, y0 + 63, FRAME_CELL_RAISED, FRAME_COPY);
    for (x += full ? 78 : 65; x < x0 + 621; x += 72)
        draw_frame(table_image, x, y0, x + 71, y0 + 96, FRAME_CELL_SUNKEN, FRAME_COPY);
    return full ? x - 40 : x;
}

// Picture: tinted patches and an embossed face box.
int draw_picture_cells(int x0, int y0, bool full)
{
    BITMAP *t = table_image;
    int x = x0;
    for (int i = 0; i < 4; i++, x += 73)
        tint_area(t, x, y0, x + 71, y0 + 96, 35);

    const int kx = full ? x + 18 : x + 9;
    const int ky = y0 + 26;
    const int kb = y0 + 63;   // bottom row of the box
    tint_area(t, kx, ky, kx + 37, kb, 20);
    recolour_line(t, kx, kb, kx + 37, kb, darken_60);
    recolour_line(t, kx + 37, ky, kx + 37, kb, darken_60);
    recolour_line(t, kx, ky, kx + 36, ky, lighten_35);
    recolour_line(t, kx, ky, kx, kb, lighten_35);

    for (x += full ? 78 : 58; x < x0 + 621; x += 73)
        tint_area(t, x, y0, x + 71, y0 + 96, 35);
    return full ? x - 40 : x;
}

}   // namespace

int darken_60(int color) { return shift_all(get_color_depth(), color, -60); }

int lighten_35(int color) { return shift_all(get_color_depth(), color, 35); }

void draw_cells()
{
    const bool full = fullscreen == 1;
    const int y0 = bars_on() ? 50 : 23;
    const int x0 = full ? 69 : 4;
    const bool picture = background == 1;

    const int width = picture ? draw_picture_cells(x0, y0, full) : draw_felt_cells(x0, y0, full);
    const int face_x = picture ? (full ? 382 : 308) : (full ? 380 : 309);

    // The strip copied below may cover the pointer: without the guard the copy would bury it
    // and leave its old picture in pointer_under.
    {
        PointerGuard guard;
        blit(table_image, back_buffer, x0, y0, x0, y0, width, 100);
        draw_sprite(back_buffer, data_bitmap(FACE_LEFT_PICTURE), face_x, y0 + 29);
    }
    show_area(x0, y0, width, 97);
    face_state = FACE_LEFT;
    face_background = picture ? 1 : 0;
}
