// SPDX-License-Identifier: MIT
// video/overlay.cpp -- see the header.
#include "video/overlay.h"

#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>

PointerGuard::PointerGuard() { lift_pointer(pointer_x, pointer_y); }

PointerGuard::PointerGuard(int x, int y) { lift_pointer(x, y); }

PointerGuard::~PointerGuard() { drop_pointer(); }

void put_with_pointer(BITMAP *src, int sx, int sy, int x, int y, int w, int h)
{
    blit(src, back_buffer, sx, sy, x, y, w, h);
    // Only the part of the pointer's rectangle inside the area changed; the rest of
    // pointer_under still holds the right pixels.
    blit_inside(back_buffer, pointer_under, pointer_x, pointer_y, 0, 0, pointer_w, pointer_h,
                x - pointer_x, y - pointer_y, w, h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    show_area(x, y, w, h);   // the pointer's own pixels outside the area did not change
}

void save_without_pointer(BITMAP *dst, int dx, int dy, int x, int y, int w, int h)
{
    blit(back_buffer, dst, x, y, dx, dy, w, h);
    // The pointer is drawn in back_buffer; its saved background goes where it covers the area.
    blit_inside(pointer_under, dst, 0, 0, dx + pointer_x - x, dy + pointer_y - y, pointer_w,
                pointer_h, dx, dy, w, h);
}
