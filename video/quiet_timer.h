// SPDX-License-Identifier: MIT
// video/quiet_timer.h -- the library's timer thread, taught to sleep while it has nothing to do.
//
// install_timer on Unix starts a thread that wakes at least every 27 ms (the longest delay the
// library's tick allows) even when no timer callback is installed: about 36 wake-ups a second
// that an idle game does not need. We put our own start and stop into the library's Unix timer
// driver table; our thread runs the library's tick exactly like the original while a timer
// callback is installed, and parks while none is. rest() keeps the library's own code.
//
// The library does not announce install_int to its timer driver, so whoever may have installed
// one calls quiet_timer_kick() (the main loop's wait and the background manager's rounds do).
#pragma once

// Call before install_timer. False leaves the library's timer as it is (table not recognised,
// or the timer already runs).
bool install_quiet_timer();
// True while our timer thread runs (between install_timer and remove_timer/allegro_exit).
bool quiet_timer_running();
// A timer callback may have been installed: a parked thread looks again. Cheap, any thread.
void quiet_timer_kick();
// Keeps the thread ticking while on, whether or not a callback is installed: the library's
// vsync waits for the retrace count, which only the tick advances (setting an 8-bit mode sets a
// palette and waits for a retrace). Calls nest.
void quiet_timer_hold(bool on);
// Ticks run so far (tests read it).
long quiet_timer_ticks();

// What the thread consults; tests substitute both so no library timer state is needed.
struct TimerQueueView {
    bool (*active)();             // some timer callback is installed
    long (*tick)(int interval);   // the library's tick: runs callbacks, returns the next delay
};
extern TimerQueueView timer_queue_view;
TimerQueueView library_timer_queue();

// Our start and stop, as the driver table gets them; tests call them directly.
int quiet_timer_start();
void quiet_timer_stop();
