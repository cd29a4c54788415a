// gui/dispatch.h -- the interface's share of the left press, and the title bar's close box.
// release_dispatch (app/handlers.h) ends every pressed state on the left release.
#pragma once

// The dialog parts (open dialog, its controls and title bar), the screen's close box and the
// menu bar, in that order. True when the board must not take this press (a window or a menu
// is open).
bool interface_left_press();
// The press part of the title bar's close box: with the bars on, no window open and the
// mouse strictly inside, it shows pushed in until the release.
void screen_close_press();
