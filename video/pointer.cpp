// SPDX-License-Identifier: MIT
// video/pointer.cpp -- the software pointer.
#include "video/pointer.h"

#include "video/bg_manager.h"
#include "video/clip_blit.h"
#include "video/display.h"
#include "video/system.h"

#include <cstdlib>

int mouse_pos_x = 0, mouse_pos_y = 0;
int pointer_x = 0, pointer_y = 0;
int pointer_prev_x = 0, pointer_prev_y = 0;
int mouse_dx = 0, mouse_dy = 0;
// The sizes start at the arrow's 11 x 20, the same size use_arrow sets, so the first lift and drop
// before any picture change cover the right rectangle.
int pointer_w = 11, pointer_h = 20;
int pointer_visible = 1;
int pointer_mode = POINTER_ARROW;
PointerTarget pointer_target = {0, 0, 0, 0};
// Left null until the table fills them in; update_pointer tests each hook before calling it, so a
// null hook only means nothing is told.
TargetPointerHooks target_pointer_hooks = {nullptr, nullptr, nullptr};

namespace {

// The next update_pointer reads this and clears it, so a pin lasts exactly one pass.
bool pinned = false;        // pin_pointer_once was called since the last update_pointer
int pinned_x, pinned_y;     // where, in window pixels

void use_picture(int index, int w, int h, int focus_x, int focus_y)
{
    // pointer_sprite is 14 x 27, so w and h must not exceed that; the column picture is the
    // largest at exactly 14 x 27.
    pointer_w = w;
    pointer_h = h;
    blit(data_bitmap(index), pointer_sprite, 0, 0, 0, 0, w, h);
    if (mouse_driver)
        set_mouse_sprite_focus(focus_x, focus_y);
}

void use_arrow()
{
    use_picture(ARROW_PICTURE, 11, 20, 0, 0);
}

// The arrow is wider and taller than the cell pointer in places: these strips of the screen
// must be taken back into pointer_under before the arrow is drawn there again.
void take_arrow_strips(int px, int py)
{
    // The cell picture is 9 x 19 and the arrow 11 x 20, so pointer_under lacks columns 9-10 and
    // row 19 of the arrow's rectangle. Example: at (100, 50) these are x 109-110 for y 50-69, and
    // y 69 for x 100-110.
    blit(back_buffer, pointer_under, px + 9, py, 9, 0, 2, 20);
    blit(back_buffer, pointer_under, px, py + 19, 0, 19, 11, 1);
}

void put_back_under(int px, int py, int w, int h)
{
    // Restores the whole saved rectangle at the current size. Leaving the column pointer calls it
    // before use_arrow shrinks pointer_w/h to 11 x 20, so all 14 x 27 pixels come back.
    blit(pointer_under, back_buffer, 0, 0, px, py, w, h);
    show_area(px, py, w, h);
}

} // namespace

void show_area(int x, int y, int w, int h)
{
    present_area(back_buffer, x, y, w, h);
    bg_manager_kick();   // the background thread sends it to the X server; it sleeps otherwise
}

void init_pointer()
{
    BITMAP *s = pointer_sprite;
    rectfill(s, 0, 0, 12, 21, col_white);
    static const int black_lines[][4] = {{1, 1, 1, 15},  {1, 1, 10, 10},  {10, 11, 7, 11},
                                         {7, 11, 10, 18}, {8, 19, 9, 19}, {5, 13, 7, 18},
                                         {1, 15, 4, 12}};
    for (const auto &l : black_lines)
        line(s, l[0], l[1], l[2], l[3], col_black);
    triangle(s, 1, 0, 11, 0, 11, 10, col_mask);
    static const int mask_lines[][4] = {
        {0, 0, 0, 20},   {11, 0, 11, 20}, {1, 16, 1, 20}, {2, 15, 2, 20},  {3, 14, 3, 20},
        {4, 13, 4, 20},  {5, 15, 5, 20},  {6, 17, 6, 20}, {7, 19, 7, 20},  {10, 19, 10, 20},
        {8, 12, 8, 12},  {9, 12, 9, 14},  {10, 12, 10, 16}};
    for (const auto &l : mask_lines)
        line(s, l[0], l[1], l[2], l[3], col_mask);

    // One column left, so the tip sits on the hot spot (0,0).
    blit(s, scratch_a, 1, 0, 0, 0, 10, 20);
    // Column 0 of the drawing, which is mask, wraps round to column 10, so the shifted arrow still
    // has a transparent right edge.
    blit(s, scratch_a, 0, 0, 10, 0, 1, 20);
    blit(scratch_a, s, 0, 0, 0, 0, 11, 20);
    // The shifted arrow is kept as a datafile picture as well, so use_arrow can copy it back after
    // a target pointer has overwritten pointer_sprite.
    blit(scratch_a, data_bitmap(ARROW_PICTURE), 0, 0, 0, 0, 11, 20);

    BITMAP *col = data_bitmap(COLUMN_TARGET_PICTURE);
    rectfill(col, 0, 0, 2, 12, col_mask);
    rectfill(col, 11, 0, 13, 12, col_mask);
    static const int col_cuts[][4] = {{0, 26, 0, 17},   {1, 26, 1, 19},   {2, 26, 2, 21},
                                      {3, 26, 3, 23},   {4, 26, 4, 25},   {5, 26, 5, 26},
                                      {13, 26, 13, 17}, {12, 26, 12, 19}, {11, 26, 11, 21},
                                      {10, 26, 10, 23}, {9, 26, 9, 25},   {8, 26, 8, 26}};
    for (const auto &l : col_cuts)
        line(col, l[0], l[1], l[2], l[3], col_mask);

    BITMAP *cell = data_bitmap(CELL_TARGET_PICTURE);
    rectfill(cell, 0, 6, 2, 18, col_mask);
    rectfill(cell, 6, 6, 8, 18, col_mask);
    static const int cell_cuts[][4] = {{3, 0, 0, 3}, {2, 0, 0, 2}, {1, 0, 0, 1}, {0, 0, 0, 0},
                                       {5, 0, 8, 3}, {6, 0, 8, 2}, {7, 0, 8, 1}, {8, 0, 8, 0}};
    for (const auto &l : cell_cuts)
        line(cell, l[0], l[1], l[2], l[3], col_mask);

    if (mouse_driver)
        set_mouse_sprite_focus(0, 0);
    // Without a graphics driver the pointer starts at (0, 0) instead of the centre.
    const int cx = gfx_driver ? screen_w() / 2 : 0;
    const int cy = gfx_driver ? screen_h() / 2 : 0;
    if (mouse_driver) {
        place_mouse(cx, cy);
        bg_manager_kick();   // the X pointer moves now, not after the first screen is composed
    }
    // All three positions start equal, so the first update_pointer sees movement only if the mouse
    // really moved.
    mouse_pos_x = pointer_x = pointer_prev_x = cx;
    mouse_pos_y = pointer_y = pointer_prev_y = cy;
}

void pin_pointer_once(int window_x, int window_y)
{
    pinned = true;
    pinned_x = window_x;
    pinned_y = window_y;
}

void update_pointer()
{
    const int mx = pinned ? canvas_x(pinned_x) : canvas_mouse_x();
    const int my = pinned ? canvas_y(pinned_y) : canvas_mouse_y();
    pinned = false;
    pointer_x = mouse_pos_x = mx;
    pointer_y = mouse_pos_y = my;

    if (pointer_mode == POINTER_COLUMN_TARGET) {
        // The column pointer's hot spot is column 7 of its bottom row: with h = 27 the corner sits
        // 7 left of and 26 above the mouse, which matches focus (7, 27).
        pointer_x = mx - 7;
        pointer_y = my - pointer_h + 1;
        const PointerTarget &t = pointer_target;
        // The bounds are strict, so a mouse on any edge of the target counts as outside. The cell
        // test below treats left as inside and top as outside.
        if (!(t.left < mx && mx < t.right) || !(t.top < my && my < t.bottom)) {
            put_back_under(pointer_prev_x, pointer_prev_y, pointer_w, pointer_h);
            use_arrow();
            pointer_mode = POINTER_ARROW;
            if (target_pointer_hooks.left_column)
                target_pointer_hooks.left_column();
            // The arrow hangs from the mouse itself, not from the column pointer's corner.
            pointer_x = mx;
            pointer_y = my;
        }
    } else if (pointer_mode == POINTER_CELL_TARGET) {
        // The cell picture hangs 4 pixels left of the mouse, which matches its focus (4, 0).
        pointer_x -= 4;
        const PointerTarget &t = pointer_target;
        if (mx < t.left || mx >= t.right || my <= t.top || my >= t.bottom) {
            // Another accepting cell under the mouse keeps the cell pointer, retargeted.
            PointerTarget next = t;
            const bool found =
                target_pointer_hooks.next_cell && target_pointer_hooks.next_cell(mx, my, next);
            if (found) {
                pointer_target = next;
            } else {
                // The strips are taken at the old corner before use_arrow enlarges pointer_w/h.
                // The next lift at that corner then puts back correct pixels across the arrow's
                // whole 11 x 20.
                take_arrow_strips(pointer_prev_x, pointer_prev_y);
                use_arrow();
                pointer_mode = POINTER_ARROW;
                if (target_pointer_hooks.left_cell)
                    target_pointer_hooks.left_cell();
                pointer_x = mx;
            }
        }
    }
    // The deltas are measured on the drawn corner, not on the mouse. A picture change that moves
    // the corner therefore counts as movement and gets redrawn even when the mouse stood still.
    mouse_dy = pointer_y - pointer_prev_y;
    mouse_dx = pointer_x - pointer_prev_x;

    // While hidden, the position is still tracked but pointer_prev stays where the pointer was
    // last drawn. The first visible pass then lifts it from there.
    if (pointer_visible != 1)
        return;
    if (mouse_dx != 0 || mouse_dy != 0) {
        lift_pointer(pointer_prev_x, pointer_prev_y);
        drop_pointer();
        const int adx = abs(mouse_dx), ady = abs(mouse_dy);
        // Overlapping old and new rectangles are shown as one union. Example: a move of (3, -2)
        // with the arrow shows 14 x 22 from the smaller corner. A longer jump shows the two
        // rectangles separately.
        if (adx < pointer_w && ady < pointer_h) {
            show_area(pointer_x < pointer_prev_x ? pointer_x : pointer_prev_x,
                      pointer_y < pointer_prev_y ? pointer_y : pointer_prev_y, pointer_w + adx,
                      pointer_h + ady);
        } else {
            show_area(pointer_x, pointer_y, pointer_w, pointer_h);
            show_area(pointer_prev_x, pointer_prev_y, pointer_w, pointer_h);
        }
    }
    pointer_prev_x = pointer_x;
    pointer_prev_y = pointer_y;
}

void grab_area(BITMAP *bmp, int x, int y, int w, int h)
{
    blit(bmp, scratch_a, x, y, 0, 0, w, h);
    // Only the part of the pointer's saved background that falls on the element: scratch_a
    // holds other things beside it (the table under an open menu panel), which a pointer copied
    // there would spoil.
    blit_inside(pointer_under, scratch_a, 0, 0, pointer_x - x, pointer_y - y, pointer_w,
                pointer_h, 0, 0, w, h);
}

void blit_with_pointer(BITMAP *bmp, int x, int y, int w, int h)
{
    // The pointer's corner relative to the element; this is negative when the pointer starts left
    // of or above it.
    const int px = pointer_x - x, py = pointer_y - y;
    // The element's new pixels under the pointer become its saved background; the rest of
    // pointer_under still holds what lies outside the element.
    blit_inside(scratch_a, pointer_under, px, py, 0, 0, pointer_w, pointer_h, -px, -py, w, h);
    masked_blit_inside(pointer_sprite, scratch_a, 0, 0, px, py, pointer_w, pointer_h, 0, 0, w, h);
    blit(scratch_a, bmp, 0, 0, x, y, w, h);
}

void restore_arrow_picture()
{
    // Each target picture differs from the arrow in its own way. The cell picture needs the
    // arrow's extra strips, and the column picture needs its whole larger rectangle restored. Both
    // steps must run before use_arrow changes the size.
    if (pointer_mode == POINTER_CELL_TARGET)
        take_arrow_strips(pointer_prev_x, pointer_prev_y);
    if (pointer_mode == POINTER_COLUMN_TARGET)
        put_back_under(pointer_prev_x, pointer_prev_y, pointer_w, pointer_h);
    use_arrow();
    pointer_mode = POINTER_ARROW;
}

void enter_column_pointer(const PointerTarget &target)
{
    // The column picture is 14 x 27 against the arrow's 11 x 20. pointer_under is extended with
    // the right strip (columns 11-13) and the bottom band (rows 20-26) before the size grows.
    blit(back_buffer, pointer_under, pointer_x + 11, pointer_y, 11, 0, 3, 27);
    blit(back_buffer, pointer_under, pointer_x, pointer_y + 20, 0, 20, 14, 7);
    use_picture(COLUMN_TARGET_PICTURE, 14, 27, 7, 27);
    pointer_mode = POINTER_COLUMN_TARGET;
    pointer_target = target;
}

void enter_cell_pointer(const PointerTarget &target)
{
    // The cell picture is smaller than the arrow. The arrow's columns 9-10 and row 19 would be
    // left behind in back_buffer, so they are restored and shown here.
    blit(pointer_under, back_buffer, 9, 0, pointer_x + 9, pointer_y, 2, 20);
    blit(pointer_under, back_buffer, 0, 19, pointer_x, pointer_y + 19, 11, 1);
    show_area(pointer_x + 9, pointer_y, 2, 20);
    show_area(pointer_x, pointer_y + 19, 11, 1);
    use_picture(CELL_TARGET_PICTURE, 9, 19, 4, 0);
    pointer_mode = POINTER_CELL_TARGET;
    pointer_target = target;
}

void lift_pointer(int x, int y)
{
    // This uses the current pointer_w/h, so it must run while the size still matches the picture
    // that was drawn.
    blit(pointer_under, back_buffer, 0, 0, x, y, pointer_w, pointer_h);
}

void drop_pointer()
{
    // Saving comes first: drawing before it would store the pointer's own pixels as its background
    // and leave a trail at the next lift.
    blit(back_buffer, pointer_under, pointer_x, pointer_y, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
}
