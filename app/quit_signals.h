// SPDX-License-Identifier: MIT
// app/quit_signals.h -- a run ended from outside ends within a moment, whatever it is doing.
// SIGTERM (a logout), SIGHUP (a closed terminal), SIGINT and SIGQUIT:
// - before the loop (start-up, a message window, a slow disk): the run ends at once. Nothing
//   is half-written then: every file reaches the disk whole or not at all, a write still on
//   its way leaves only a work copy the next start removes, and a game pending from the last
//   run is still pending on disk, so it is counted at the next start as it would have been now;
// - once the loop serves them: they raise a flag and wake the loop's sleep; the loop then ends
//   and start-up's shutdown saves the settings and lets the library go, so the files are whole
//   and a game on the table counts as Alt+X leaves it: lost at the next start.
// The library's own handlers for these would shut it down inside the handler and, with the
// signal ignored, leave the process running without a window for ever.
#pragma once

// First thing at start, and again after allegro_init, which puts the library's handlers in
// place; also when the signals came in ignored (a game started with '&' from a script).
void install_quit_signals();
// From now on a quit signal is the loop's to serve: it raises the flag and wakes the loop.
void quit_signals_to_loop();
// A quit signal has arrived (its number), 0 while none has.
int quit_signal_seen();
