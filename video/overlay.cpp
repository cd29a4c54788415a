// video/overlay.cpp -- see the header.
#include "video/overlay.h"

#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>

void blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h, int cx,
                 int cy, int cw, int ch)
{
    const int x1 = std::max(dx, cx), y1 = std::max(dy, cy);
    const int x2 = std::min(dx + w, cx + cw), y2 = std::min(dy + h, cy + ch);
    if (x1 >= x2 || y1 >= y2)
        return;
    blit(src, dst, sx + (x1 - dx), sy + (y1 - dy), x1, y1, x2 - x1, y2 - y1);
}

void masked_blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                        int cx, int cy, int cw, int ch)
{
    const int x1 = std::max(dx, cx), y1 = std::max(dy, cy);
    const int x2 = std::min(dx + w, cx + cw), y2 = std::min(dy + h, cy + ch);
    if (x1 >= x2 || y1 >= y2)
        return;
    masked_blit(src, dst, sx + (x1 - dx), sy + (y1 - dy), x1, y1, x2 - x1, y2 - y1);
}

void lift_pointer(int x, int y)
{
    blit(pointer_under, back_buffer, 0, 0, x, y, pointer_w, pointer_h);
}

void drop_pointer()
{
    blit(back_buffer, pointer_under, pointer_x, pointer_y, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
}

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
