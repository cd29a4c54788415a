// SPDX-License-Identifier: MIT
// gui/frame.h -- every bevel, button, check box, radio button, scroll-bar part and cell outline.
//
// A frame is a base style drawn in one of three output modes. The numeric code the renderer
// was designed around is base + 500 for FRAME_IN_SCRATCH and base + 600 for FRAME_COPY; new
// code names both instead of adding numbers.
#pragma once
#include <allegro.h>

// Base styles, in the order the renderer tests them.
constexpr int FRAME_RADIO_HELD = 53;   // radio button while held down (grey centre)
constexpr int FRAME_RADIO_ON = 54;
constexpr int FRAME_RADIO_OFF = 55;
constexpr int FRAME_CHECK_OFF = 56;        // sunken square box
constexpr int FRAME_CHECK_ON = 57;         // box ticked
constexpr int FRAME_CHECK_OFF_HELD = 58;   // empty box while held down
constexpr int FRAME_CHECK_ON_HELD = 59;    // ticked box while held down
constexpr int FRAME_PANEL = 1;             // raised filled panel: drop-downs, dialog bodies
constexpr int FRAME_BUTTON_DOWN = 10;      // buttons and the title-bar close box held down
constexpr int FRAME_CLOSE_DOWN = 14;       // a dialog's close box held down
constexpr int FRAME_CLOSE_UP = 15;         // a dialog's close box released (after 14)
constexpr int FRAME_BUTTON_UP = 11;        // buttons released (after 10)
constexpr int FRAME_RAISED = 0;            // raised bevel: status bar, raised buttons
constexpr int FRAME_SCROLL_PART = 30;      // scroll-bar arrows and thumbs, filled
constexpr int FRAME_SCROLL_UP = 31;        // scroll-bar arrow released
constexpr int FRAME_SCROLL_DOWN = 32;      // scroll-bar arrow held down
constexpr int FRAME_TITLE_HOVER = 2;       // thin raised: menu title under the pointer
constexpr int FRAME_TITLE_OPEN = 3;        // thin sunken: menu title open, the clock box
constexpr int FRAME_TITLE_FLAT = 4;        // menu title back to flat
constexpr int FRAME_TITLE_CLOSED = 7;      // menu title closed after being open
constexpr int FRAME_SUNKEN = 5;            // sunken areas and input fields inside dialogs
constexpr int FRAME_CELL_SUNKEN = 100;     // cell outline on the table, sunken
constexpr int FRAME_CELL_RAISED = 101;     // cell outline on the table, raised

// Output modes.
constexpr int FRAME_ONTO = 0;         // onto the target, the software pointer kept on top
constexpr int FRAME_IN_SCRATCH = 1;   // into scratch_a at (0,0) only; the target is untouched
constexpr int FRAME_COPY = 2;         // into scratch_a, then copied onto the target as it is

// style = base style + mode offset: up to 500 draws onto bmp keeping the pointer on top;
// 501-600 draws into scratch_a at (0,0) only; 601 and above draws into scratch_a and copies
// onto bmp without touching the pointer. Codes in no style draw nothing.
void draw_frame(BITMAP *bmp, int x1, int y1, int x2, int y2, int style);
// The same with the base style and the output mode named.
void draw_frame(BITMAP *bmp, int x1, int y1, int x2, int y2, int base, int mode);
