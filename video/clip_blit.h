// SPDX-License-Identifier: MIT
// video/clip_blit.h -- copies cut to a rectangle of the destination. The pointer and the
// overlay both keep a 14 x 27 picture in step with areas that only partly cover it.
#pragma once
#include <allegro.h>

// Copies the part of src's w x h at (sx,sy) -> dst (dx,dy) that falls inside the rectangle
// (cx,cy,cw,ch) of dst; nothing outside it is touched.
void blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h, int cx,
                 int cy, int cw, int ch);
// The same as a masked copy (mask-coloured pixels of src leave dst alone).
void masked_blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                        int cx, int cy, int cw, int ch);
