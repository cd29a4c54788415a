// SPDX-License-Identifier: MIT
// app/quit_signals.h -- a run ended from outside ends as Alt+X ends it. SIGTERM (a logout),
// SIGHUP (a closed terminal), SIGINT and SIGQUIT only raise a flag and wake the loop's sleep;
// the loop then ends and start-up's shutdown saves the settings and lets the library go, so
// the files are whole and a game on the table counts as Alt+X leaves it: lost at the next
// start. The library's own handlers for these would shut it down inside the handler and,
// with the signal ignored, leave the process running without a window for ever.
#pragma once

// After allegro_init, which puts the library's handlers in place.
void install_quit_signals();
// A quit signal has arrived (its number), 0 while none has.
int quit_signal_seen();
