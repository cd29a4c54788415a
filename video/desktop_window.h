// SPDX-License-Identifier: MIT
// video/desktop_window.h -- the game's window as the desktop sees it: its name and class (which
// the desktop entry's StartupWMClass matches), its process, its icon, its close button and the
// full-screen switch. Everything here speaks to the library's window-system driver; with any
// other driver (none, or the library's own full-screen one) the calls do nothing.
#pragma once
#include <allegro.h>

constexpr const char *WINDOW_CLASS_NAME = "tresselin";   // WM_CLASS instance
constexpr const char *WINDOW_CLASS = "Tresselin";        // WM_CLASS class
constexpr const char *WINDOW_TITLE = "Tresselin";
// The icon sizes the window carries; the desktop picks the one that suits its panel.
constexpr int WINDOW_ICON_SIZES[] = {16, 32, 48, 64};

// Before the mode is set: the class the window is mapped with.
void name_desktop_window();
// Right after the mode is set, for a canvas of cw x ch shown at a window factor: class, title,
// process, icon and the close button's callback. canvas_w/h and display_factor are taken
// from video/display.h.
void dress_desktop_window();
// Paints the window icon, size x size, into a 32-bit bitmap; mask-coloured pixels are
// transparent.
void paint_window_icon(BITMAP *bmp, int size);

// True once after the desktop's close button (or its close key) was used: the loop serves it
// as the game's own close box.
bool take_close_request();
// What the close button's callback does; the library calls it on its input thread.
void note_close_request();

// The borderless window that covers the whole screen, or back to the window; the canvas
// (back_buffer) is shown again whole at the new factor.
bool full_screen_available();
bool full_screen_on();
void toggle_full_screen(BITMAP *canvas);
