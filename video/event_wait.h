// SPDX-License-Identifier: MIT
// video/event_wait.h -- the main loop's sleep: block until input arrives or the next deadline.
//
// The loop used to poll every few milliseconds. Now the library's input callbacks (run on its
// background thread) latch the button edges and wake the loop, and the loop, between passes,
// sleeps until that wake-up or until the deadline its caller computed (the clock's minute,
// the music feed, the date tip's seconds). A click shorter than a pass still reaches the edge
// flags through the latches: sample_buttons adds the buttons that went down since the last
// pass, age_buttons the ones that came up.
#pragma once

constexpr long long WAIT_NO_DEADLINE = -1;   // only input ends the wait

// Fed first by periodic_update (input.h) while it is set: the music player installs its feed
// here, so this floor needs nothing from the player above it. Null while no song plays, which
// is also what lets the sleep below leave the background beat off.
extern void (*music_service)();
// Installed with music_service when the music can tell, from any thread, whether it wants
// feeding now (1), not yet (0), or cannot tell (-1). While the library's background thread is
// ours, it asks after every round of handlers (the mixer only moves in them) and wakes the loop
// on a 1, so the loop sleeps from one feed to the next instead of waking on a timer to look.
void set_music_watch(int (*wanted)());
// What the watch says now; -1 when there is none, or when no round hook would ask it (the
// library's own background thread, or install_input_wakers not called).
int music_watch();

// The clocks and the blocking, one seam so tests can run a simulated minute in no time.
struct WaitSource {
    long long (*now_ms)();                 // steady clock, for deadlines measured from now
    long long (*wall_ms)();                // wall clock (ms since the epoch), for the minute
    bool (*block)(long long timeout_ms);   // true when input ended it; WAIT_NO_DEADLINE: none
};
extern WaitSource wait_source;
WaitSource real_wait_source();

// Latches the mouse and keyboard callbacks; call once the mouse and keyboard are installed.
// Earlier callbacks, if any, keep being called.
void install_input_wakers();

// Buttons (bit 0 left, bit 1 right) that went down / came up since the previous call.
int take_button_downs();
int take_button_ups();
// Where the library's mouse was (window pixels) when the first button since the previous call
// went down / the last one came up. False when none did. The loop may look a while after the
// event, and by then the mouse may have moved on: a press belongs where it was made.
bool take_press_place(int *x, int *y);
bool take_release_place(int *x, int *y);
// Alt (or AltGr) and X went down together since the previous call. The loop also looks at
// the keys held at each pass, but a quick tap can be over before a pass sees it: the library's
// background thread, which reads the keyboard, is held up while it hands the sound device its
// periods.
bool take_quit_keys();
// What the callbacks do, for tests and for the library-less paths: latch and wake.
void note_mouse_flags(int flags);
void note_key();
void note_key_code(int scancode);   // a key callback: scancode with bit 7 set for a release

// Wakes the loop from any thread (input, or a background job that wants a pass).
void wake_main_loop();

// Sleeps until input or until ms_from_now have passed; 0 returns at once, WAIT_NO_DEADLINE
// waits for input only. First the background beat follows the music (on while music_service
// is set) and the timer thread checks its queue. Traffic on the session bus
// (platform/session_bus.h) ends the wait as input does. Returns true when either ended it.
bool wait_for_work(long long ms_from_now);
// Milliseconds from wall_ms until the wall clock next reaches a multiple of period_ms (the
// next minute, the next second), never 0: a deadline that is due now is one period away.
long long ms_to_wall_multiple(long long wall_ms, long long period_ms);
// Waits that were allowed to sleep (tests and the benchmark read it).
long wait_sleeps();
