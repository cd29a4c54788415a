// SPDX-License-Identifier: MIT
// video/pointer.h -- the software pointer. The library never draws a pointer; we draw ours into
// back_buffer and keep the pixels under it in pointer_under, so anything drawn over an area
// that may hold the pointer must go through grab_area/blit_with_pointer or it leaves a trail.
#pragma once
#include <allegro.h>

constexpr int POINTER_ARROW = 0;
constexpr int POINTER_COLUMN_TARGET = 1;
constexpr int POINTER_CELL_TARGET = 2;

struct PointerTarget {
    int left, right, top, bottom;
};

extern int mouse_pos_x, mouse_pos_y;         // library mouse position sampled once per pass
extern int pointer_x, pointer_y;             // where the picture's top-left is drawn this pass
extern int pointer_prev_x, pointer_prev_y;   // where it was drawn last
extern int mouse_dx, mouse_dy;               // movement this pass (hover and drags read it)
extern int pointer_w, pointer_h;             // size of the picture in use
extern int pointer_visible;                  // 0 while a window drag draws the pointer itself
extern int pointer_mode;                     // POINTER_ARROW, _COLUMN_TARGET or _CELL_TARGET
extern PointerTarget pointer_target;         // rectangle a target pointer stays in

// What a target pointer means belongs to the table above this floor; it tells the pointer here.
struct TargetPointerHooks {
    // The mouse left the cell target: another accepting cell under (mx, my)? Fills t with it.
    bool (*next_cell)(int mx, int my, PointerTarget &t);
    void (*left_column)();   // the column pointer went back to the arrow by itself
    void (*left_cell)();     // the cell pointer went back to the arrow by itself
};
extern TargetPointerHooks target_pointer_hooks;

// Draws the arrow, cuts pictures 76 and 77 and centres the pointer.
void init_pointer();
// Samples the mouse, leaves a target pointer that the mouse left, redraws if it moved.
void update_pointer();
// The next update_pointer takes this place (window pixels) instead of where the mouse is now:
// the pass that handles a press or a release then handles it where it was made.
void pin_pointer_once(int window_x, int window_y);
// Copies bmp's area into scratch_a (0,0) with the pointer taken out.
void grab_area(BITMAP *bmp, int x, int y, int w, int h);
// Copies scratch_a's w x h back to bmp at (x,y) with the pointer drawn on top and
// pointer_under holding the new pixels under it.
void blit_with_pointer(BITMAP *bmp, int x, int y, int w, int h);
// Back to the arrow picture from either target pointer, keeping pointer_under right. The caller
// runs one periodic update (input.h) after it, so the arrow is drawn where the mouse is.
void restore_arrow_picture();
// Switches to a target pointer keeping pointer_under right (used by the target latch).
void enter_column_pointer(const PointerTarget &target);
void enter_cell_pointer(const PointerTarget &target);
// Copies a back_buffer rectangle to the screen.
void show_area(int x, int y, int w, int h);

// Takes the pointer drawn at (x, y) off back_buffer: what it covered goes back.
void lift_pointer(int x, int y);
// Saves what now lies under the pointer at its current place and draws it there again.
void drop_pointer();

