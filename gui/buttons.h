// SPDX-License-Identifier: MIT
// gui/buttons.h -- controls made inside a dialog's window image. The maker draws the control
// into the image in window coordinates and appends its region in screen coordinates (offset by
// the open dialog's window region), so the press and release handlers can find it.
#pragma once
#include <allegro.h>

constexpr int CONTROL_BUTTON = 601;     // push button
constexpr int CONTROL_LIST_BOX = 611;   // list box and scroll bar; the list views own its state

// Scroll arrow ids: which list and which way.
constexpr int FILE_UP_ARROW = 51;
constexpr int FILE_DOWN_ARROW = 52;
constexpr int FOLDER_UP_ARROW = 53;
constexpr int FOLDER_DOWN_ARROW = 54;
// A list box whose scroll column starts left of this window x is the folder list (the browser
// puts its two boxes at x 8 and x 302).
constexpr int FOLDER_COLUMN_LIMIT = 401;
constexpr int SCROLL_PART = 15;   // arrows are 15 x 15, the thumb 15 wide

// What the last list box made, for the list view that owns it: its regions and the ends of its
// scroll track (where the thumb may stand), in screen coordinates.
struct ListBoxParts {
    int folder_list;                   // 1: the folder list's box, 0: the file list's
    int up_arrow, down_arrow, thumb;   // region indices; -1 when the table had no room
    int track_top, track_bottom;       // screen y
};
extern ListBoxParts last_list_box;

// Makes a control of the given mode. A push button's region keeps the id its caller wrote
// into regions[region_count] beforehand. A list box (window coordinates x, y, w, h; no label)
// gets a sunken white well, a dotted scroll track in its right 16 columns, an arrow button at
// each end of the track, and three regions: up arrow, down arrow, then a hidden (0 x 0) thumb.
// Other modes draw nothing and add no region.
void make_control(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                  int mode);
// Dots the scroll track of a box whose right edge is window x `right`: face-coloured pixels
// every second column, shifted by one on odd rows, for the rows y1 up to but not including y2.
void dot_scroll_track(BITMAP *image, int right, int y1, int y2);
// Writes id into the next free region record and makes a push button there.
void make_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                 int id);
