// gui/buttons.h -- controls made inside a dialog's window image. The maker draws the control
// into the image in window coordinates and appends its region in screen coordinates (offset by
// the open dialog's window region), so the press and release handlers can find it.
#pragma once
#include <allegro.h>

constexpr int CONTROL_BUTTON = 601;     // push button
constexpr int CONTROL_LIST_BOX = 611;   // list box with its scroll bar, made by the list views

// Makes a control of the given mode. A push button's region keeps the id its caller wrote
// into regions[region_count] beforehand. Modes other than 601 draw nothing and add no region
// here.
void make_control(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                  int mode);
// Writes id into the next free region record and makes a push button there.
void make_button(BITMAP *image, const char *label, int tx, int ty, int x, int y, int w, int h,
                 int id);
