// SPDX-License-Identifier: MIT
// video/desktop_window.h -- the game's window as the desktop sees it: its name and class (which
// the desktop entry's StartupWMClass matches), its process, its icon, its close button and the
// full-screen switch. Everything here speaks to the library's window-system driver; with any
// other driver (none, or the library's own full-screen one) the calls do nothing.
#pragma once
#include "video/display.h"

#include <allegro.h>

constexpr const char *WINDOW_CLASS_NAME = "tresselin";   // WM_CLASS instance
constexpr const char *WINDOW_CLASS = "Tresselin";        // WM_CLASS class
constexpr const char *WINDOW_TITLE = "Tresselin";
// The icon sizes the window carries; the desktop picks the one that suits its panel.
constexpr int WINDOW_ICON_SIZES[] = {16, 32, 48, 64};

// Before the mode is set: the class the window is mapped with.
void name_desktop_window();
// Right after the mode is set, with canvas_w/h known (video/display.h): class, title, process
// and machine, the close button's callback, the smallest size (the canvas's) and the watch on
// the window's size; the canvas is laid out in the window as large as fits. most is the
// screen bitmap's size, which the canvas never outgrows; start is the size the window was
// opened at (a size the player gives it differs, and is remembered in config.txt);
// maximise asks the desktop to maximise it, as it was when the game last ended.
void dress_desktop_window(Size most, Size start, bool maximise);
// Once data.dat is loaded: the emblem's pictures, one for each of WINDOW_ICON_SIZES in that
// order, become the window's icon (mask-coloured pixels transparent).
void show_window_icon(BITMAP *const *pictures, int count);
// The part of the screen the desktop's panels leave free (_NET_WORKAREA where the window
// manager sets it, else the whole screen); {0, 0} without a window system.
Size usable_screen_area();

// Called by the loop once a pass: when the desktop gave the window a new size since the last
// call (a drag, maximise, tiling, full screen), the canvas is laid out again in it and shown
// whole; a drag's many sizes are served as the last of them. Notes the player's size in the
// settings.
void serve_window_size(BITMAP *canvas);

// True once after the desktop's close button (or its close key) was used: the loop serves it
// as the game's own close box.
bool take_close_request();
// What the close button's callback does; the library calls it on its input thread.
void note_close_request();

// The borderless window that covers the whole screen with the canvas as large as fits, or back
// to the window's size before; the canvas (back_buffer) is shown again whole.
bool full_screen_available();
bool full_screen_on();
void toggle_full_screen(BITMAP *canvas);
