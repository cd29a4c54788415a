// gui/overlay.h -- laying finished pixels over back_buffer without disturbing the software
// pointer. Menus and dialogs draw their panels and windows elsewhere and bring them in here,
// so the pointer stays on top and pointer_under always holds what is really under it.
#pragma once
#include <allegro.h>

// Copies the part of src's w x h at (sx,sy) -> dst (dx,dy) that falls inside the rectangle
// (cx,cy,cw,ch) of dst; nothing outside it is touched.
void blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h, int cx,
                 int cy, int cw, int ch);
// Copies src's w x h at (sx,sy) into back_buffer at (x,y), takes the new pixels under the
// pointer into pointer_under, draws the pointer again and copies the area to the screen.
void put_with_pointer(BITMAP *src, int sx, int sy, int x, int y, int w, int h);
// Saves back_buffer's w x h at (x,y) into dst at (dx,dy) as it would look without the pointer.
void save_without_pointer(BITMAP *dst, int dx, int dy, int x, int y, int w, int h);
