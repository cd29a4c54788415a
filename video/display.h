// SPDX-License-Identifier: MIT
// video/display.h -- the canvas on a screen of any size. The game draws and hit-tests in canvas
// pixels (back_buffer, the mouse position it samples); on the screen the canvas is shown as
// large as its window allows, keeping its shape, and only this module knows: it enlarges what
// goes to the screen and maps the mouse back.
//
// A whole factor is shown with whole pixels, so every card corner stays crisp. Between whole
// factors pixman enlarges with its bilinear filter, so no canvas column turns out twice as wide
// as its neighbour. An 8-bit screen holds a palette, which a blend would only snap back to its
// nearest entries: it keeps to the largest whole factor, with more black around it.
#pragma once
#include <allegro.h>

// The [tresselin] scale key: SCALE_AUTO sizes the window from the screen, 1 to SCALE_MAX (also
// between whole numbers: 1.5) enlarge the canvas that many times.
constexpr double SCALE_AUTO = 0;
constexpr double SCALE_MAX = 4;
// An automatic window keeps to this share of the usable screen's width and height: the
// desktop's own title bar and panels need the rest.
constexpr int AUTO_FIT_PERCENT = 90;

extern int canvas_w, canvas_h;   // canvas size once a mode is set; 0: the screen's own size
extern int view_w, view_h;       // the canvas's size on the screen now (screen pixels)
extern int display_factor;       // view / canvas when that is whole, 0 between whole factors

struct Size {
    int w, h;
    bool operator==(const Size &o) const { return w == o.w && h == o.h; }
    bool operator!=(const Size &o) const { return !(*this == o); }
};

// The largest size of the canvas's shape within room, in the steps that keep one factor for
// both sides (4 x 3 for 800x600), never below the canvas. whole_only: whole factors only.
Size fit_canvas(Size room, int cw, int ch, bool whole_only = false);

// How the window opens.
struct StartSize {
    Size window;    // the window's size
    bool lowered;   // the scale setting asked for more than the usable area holds
};
// remembered: the size the player last gave the window ({0, 0}: never); it wins whatever the
// setting. Otherwise a factor of setting (SCALE_AUTO: the largest size within AUTO_FIT_PERCENT
// of the usable area, which a factor too large for the area is lowered to as well). usable:
// the screen without the desktop's panels ({0, 0}: unknown, the canvas's own size serves).
StartSize window_start_size(double setting, Size remembered, Size usable, int cw, int ch);

// Whether fractional factors can be drawn smooth at the current colour depth.
bool smooth_scaling();
// The size the canvas is shown at inside a window of `window` pixels: as large as fits, whole
// factors only when smooth_scaling() is false, and never beyond `most` (the screen bitmap).
Size view_in_window(Size window, Size most);

// Takes the canvas size and the size it is shown at (view_w x view_h). False when what the
// enlarging needs cannot be had (the view is then the canvas's own size).
bool set_display(int cw, int ch, int vw, int vh);
// Frees what enlarging needed; the display is back to the screen's own size, unenlarged.
void release_display();
// Copies a rectangle of the canvas (back_buffer; canvas pixels) to the screen, enlarged.
void present_area(BITMAP *canvas, int x, int y, int w, int h);
// The library's mouse position in canvas pixels.
int canvas_mouse_x();
int canvas_mouse_y();
// A mouse position of the library's (screen pixels) in canvas pixels: the canvas pixel under
// the screen pixel's middle, which is the one the enlarging drew there.
int canvas_x(int screen_x);
int canvas_y(int screen_y);
// The screen pixel whose middle lies in canvas pixel c (the first such at whole factors'
// centre): what place_mouse aims at.
int screen_x_of(int c);
int screen_y_of(int c);
// Puts the library's mouse on a canvas pixel.
void place_mouse(int x, int y);
