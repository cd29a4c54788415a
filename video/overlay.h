// SPDX-License-Identifier: MIT
// video/overlay.h -- the one protocol for drawing under the software pointer.
//
// The pointer is drawn into back_buffer, with the pixels under it kept in pointer_under. A
// drawing site either
//   - lifts the pointer for the time it draws into back_buffer (PointerGuard, or lift_pointer /
//     drop_pointer around a longer step), then copies its area to the screen with show_area; or
//   - brings finished pixels from another bitmap with put_with_pointer, which does all of that.
// Either way the pointer stays on top and pointer_under always holds what is really under it;
// anything else leaves a trail or buries the pointer.
#pragma once
#include "video/clip_blit.h"
#include "video/pointer.h"

#include <allegro.h>

// The pointer is off back_buffer for the life of the guard and back on top when it ends.
class PointerGuard {
public:
    PointerGuard();               // lifted from where it is drawn now
    PointerGuard(int x, int y);   // lifted from (x, y), where it was drawn last
    ~PointerGuard();
    PointerGuard(const PointerGuard &) = delete;
    PointerGuard &operator=(const PointerGuard &) = delete;
};

// Copies src's w x h at (sx,sy) into back_buffer at (x,y), takes the new pixels under the
// pointer into pointer_under, draws the pointer again and copies the area to the screen.
void put_with_pointer(BITMAP *src, int sx, int sy, int x, int y, int w, int h);
// Saves back_buffer's w x h at (x,y) into dst at (dx,dy) as it would look without the pointer.
void save_without_pointer(BITMAP *dst, int dx, int dy, int x, int y, int w, int h);
