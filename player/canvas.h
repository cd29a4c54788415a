// SPDX-License-Identifier: MIT
// player/canvas.h -- what SONGBAY's window is made of, below the code that draws it and the
// code that answers its mouse: the hit boxes, the window's picture and the screen under it,
// the skin and the track limits, and putting a part of the picture on the screen.
//
// Owns these globals. The displays (displays.h) draw into the canvas and move the thumbs'
// boxes; the window (window.h) makes them, moves them and frees them; nothing else changes
// them.
#pragma once

#include "gui/modal.h"

#include <allegro.h>

constexpr int PLAYER_W = 400;
constexpr int PLAYER_H = 500;

// One rectangle of the window in screen coordinates; a point is inside when it is strictly
// inside on all four sides.
struct HitBox {
    int h, w, x, y;
    int pressed;
};

// The boxes, in the order presses search them (from the highest down).
constexpr int BOX_WINDOW = 0;   // holding it drags the window
constexpr int BOX_CLOSE = 1;
constexpr int BOX_ADD = 2;
constexpr int BOX_REMOVE = 3;
constexpr int BOX_PLAY = 4;
constexpr int BOX_PAUSE = 5;
constexpr int BOX_STOP = 6;
constexpr int BOX_SEEK = 7;     // the seek thumb
constexpr int BOX_VOLUME = 8;   // the volume thumb
constexpr int BOX_PAN = 9;      // the pan thumb
constexpr int BOX_SCROLL_UP = 10;
constexpr int BOX_SCROLL_DOWN = 11;
constexpr int BOX_SCROLL_THUMB = 12;
constexpr int BOX_FIRST_ROW = 13;   // list rows 0..19 are boxes 13..32
constexpr int BOX_COUNT = 33;

extern HitBox boxes[BOX_COUNT];
extern int pressed_box;         // box taken by the last left press, -1 none
extern BITMAP *player_canvas;   // the window's picture, window coordinates
extern BITMAP *player_under;    // the screen the window covers, without the pointer
extern BITMAP *player_skin;     // mpdata.dat object 0 (high colour) or 1 (8 bits)
// Track limits in screen coordinates; they move with the window.
extern int seek_left, seek_right;       // the seek thumb rides seek_left .. seek_right - 10
extern int slider_left, slider_right;   // volume and pan thumbs: slider_left .. slider_right - 7
extern int track_top, track_bottom;     // the list's scroll track

// Puts the w x h area of source at (sx, sy) on the screen at (x, y) with the pointer kept on
// top. show_canvas does it for the canvas area at window position (wx, wy), and only while the
// window is open (under the file browser it waits).
void player_present(BITMAP *source, int sx, int sy, int x, int y, int w, int h);
void show_canvas(int wx, int wy, int w, int h);
// Strictly inside box b at the pointer position of this pass.
bool inside_box(int b);
