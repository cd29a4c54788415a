// SPDX-License-Identifier: MIT
// player/canvas.cpp -- see the header.
#include "player/canvas.h"

#include "video/overlay.h"
#include "video/pointer.h"

HitBox boxes[BOX_COUNT];
int pressed_box = -1;
BITMAP *player_canvas = nullptr;
BITMAP *player_under = nullptr;
BITMAP *player_skin = nullptr;
int seek_left = 0, seek_right = 0;
int slider_left = 0, slider_right = 0;
int track_top = 0, track_bottom = 0;

void player_present(BITMAP *source, int sx, int sy, int x, int y, int w, int h)
{
    put_with_pointer(source, sx, sy, x, y, w, h);
}

void show_canvas(int wx, int wy, int w, int h)
{
    // Only the value 1 draws, and a null canvas (not made yet, or already freed) draws nothing.
    if (player_window_open == 1 && player_canvas)
        player_present(player_canvas, wx, wy, boxes[BOX_WINDOW].x + wx, boxes[BOX_WINDOW].y + wy,
                       w, h);
}

bool inside_box(int b)
{
    // Strict on every side: with x 10 and w 5, only pointer x 11 to 14 counts, so a box of height
    // 0, like the hidden scroll thumb, is never hit.
    const HitBox &r = boxes[b];
    return r.x < mouse_pos_x && mouse_pos_x < r.x + r.w && r.y < mouse_pos_y &&
           mouse_pos_y < r.y + r.h;
}
