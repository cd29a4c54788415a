// SPDX-License-Identifier: MIT
// app/main_loop.h -- the polling loop: one thread, no event queue. Each pass samples the
// buttons, offers every edge to the responders in a fixed order, serves the requests the
// handlers raised, gives hover feedback, reads at most one key and ages the edge flags.
#pragma once
#include "video/input.h"

// One pass of the loop; returns false when the loop must end.
bool main_loop_pass();
// Runs passes until a handler or Alt+X ends the loop, asleep between passes until input or
// the next deadline (app/next_pass.h).
void run_main_loop();

// The responders the loop offers edges and keys to, each in its fixed order. Tests drive them
// one at a time.
// Open dialog, the screen's close box and the menu bar; true when the board must not take this
// press (a window or a menu is open).
bool interface_left_press();
// Ends every pressed state on the left release: the close box, then the open dialog.
void release_dispatch();
// At most one key: the menu bar's share, then the open dialog's.
void handle_key();
