// SPDX-License-Identifier: MIT
// video/clip_blit.cpp -- see the header.
#include "video/clip_blit.h"

#include <algorithm>

void blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h, int cx,
                 int cy, int cw, int ch)
{
    // The copied area is the overlap of the destination rectangle and the clip rectangle: dx=10,
    // w=14 against cx=0, cw=16 gives x1=10, x2=16, so 6 columns.
    const int x1 = std::max(dx, cx), y1 = std::max(dy, cy);
    const int x2 = std::min(dx + w, cx + cw), y2 = std::min(dy + h, cy + ch);
    // An empty or negative overlap copies nothing.
    if (x1 >= x2 || y1 >= y2)
        return;
    // The source corner moves by as much as the left and top edges were cut.
    blit(src, dst, sx + (x1 - dx), sy + (y1 - dy), x1, y1, x2 - x1, y2 - y1);
}

void masked_blit_inside(BITMAP *src, BITMAP *dst, int sx, int sy, int dx, int dy, int w, int h,
                        int cx, int cy, int cw, int ch)
{
    // The same overlap and source shift as blit_inside.
    const int x1 = std::max(dx, cx), y1 = std::max(dy, cy);
    const int x2 = std::min(dx + w, cx + cw), y2 = std::min(dy + h, cy + ch);
    if (x1 >= x2 || y1 >= y2)
        return;
    masked_blit(src, dst, sx + (x1 - dx), sy + (y1 - dy), x1, y1, x2 - x1, y2 - y1);
}
