// SPDX-License-Identifier: MIT
// video/display.h -- the canvas on a screen of any size. The game draws and hit-tests in canvas
// pixels (back_buffer, the mouse position it samples); the library's screen may be a whole
// factor larger, and only this module knows: it enlarges what goes to the screen with whole
// pixels, so every card corner stays crisp, and divides the mouse back down.
#pragma once
#include <allegro.h>

// The [tresselin] scale key: SCALE_AUTO picks the factor from the screen, 1 to SCALE_MAX are
// fixed factors.
constexpr int SCALE_AUTO = 0;
constexpr int SCALE_MAX = 4;
// An automatic window keeps to this share of the screen's width and height: the desktop's own
// title bar and panels need the rest.
constexpr int AUTO_FIT_PERCENT = 90;

extern int display_factor;        // the canvas is shown enlarged this many times now
extern int canvas_w, canvas_h;    // canvas size once a mode is set; 0: the screen's own size

// The factor of a window for the scale setting on a screen of screen_w x screen_h (0 when
// unknown): a fixed setting as it is, SCALE_AUTO the largest factor whose window fits within
// AUTO_FIT_PERCENT of the screen, never below 1.
int window_factor(int setting, int screen_w, int screen_h, int cw, int ch);
// The largest factor at which the canvas fits the whole screen, never below 1.
int filling_factor(int screen_w, int screen_h, int cw, int ch);

// Takes the canvas size and the factor it is shown at; makes the enlarging buffer it needs.
// False when that buffer cannot be had (the factor is then 1).
bool set_display(int cw, int ch, int factor);
// Frees the enlarging buffer; the display is back to the screen's own size at factor 1.
void release_display();
// Copies a rectangle of the canvas (back_buffer; canvas pixels) to the screen, enlarged.
void present_area(BITMAP *canvas, int x, int y, int w, int h);
// The library's mouse position in canvas pixels.
int canvas_mouse_x();
int canvas_mouse_y();
// A mouse coordinate of the library's (window pixels) in canvas pixels.
int canvas_coord(int window_coord);
// Puts the library's mouse on the middle of a canvas pixel.
void place_mouse(int x, int y);
