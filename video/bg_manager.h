// SPDX-License-Identifier: MIT
// video/bg_manager.h -- the library's background thread, taught to sleep.
//
// On Unix the library runs its X input handling, the flushing of what we drew to the X server
// and the sound driver's mixing from one background thread. Its own manager wakes that thread
// every millisecond and runs the handlers every 10 ms, input or not, which keeps an idle game
// busy. Ours runs the same handlers only when the X connection has input, when the program has
// drawn (bg_manager_kick), and, while the beat is on (sound is playing), the sound handlers
// every BG_BEAT_MS; otherwise the thread sleeps in poll().
//
// The library takes its manager from the writable table `_bg_man_pthreads` during
// allegro_init, so install_quiet_bg_manager puts our functions into that table beforehand.
// When anything about the table does not fit, nothing is changed and the library's manager
// runs as it always did; quiet_bg_manager_running() then stays false and callers keep their
// polling fallbacks.
#pragma once

// The ALSA driver hands the device one period per call of its handler, and opens it with five
// periods of 1024 frames (23 ms at 44.1 kHz; Allegro picks the power of two nearest a fifth of
// 100 ms, so about as long at any rate). A beat calls the sound handlers up to BG_SOUND_CALLS
// times, which tops the device up to at least four periods (93 ms); the next beat comes well
// within half of that. A call that finds the device full mixes nothing: when the sound's
// progress can be told (bg_manager_set_sound_progress), the beat stops there, for every further
// call would only ask the device again, and through a sound server each asking costs several
// system calls.
constexpr int BG_BEAT_MS = 40;
constexpr int BG_SOUND_CALLS = 5;
// Round period while a reading handler counts rounds as time (see BgInputSource::counting).
constexpr int BG_COUNT_MS = 10;

// Call before allegro_init. False when the table is not the one this was written for (or the
// library already started its manager); the library's manager then stays.
bool install_quiet_bg_manager();
// True between the library starting our manager (inside allegro_init) and allegro_exit.
bool quiet_bg_manager_running();

// Asks the background thread to run the handlers soon: what was drawn reaches the window and
// input already read off the connection is handled. Cheap and coalesced, safe from any thread;
// does nothing while our manager is not running.
void bg_manager_kick();
// While on, the sound handlers also run every BG_BEAT_MS: the sound driver mixes in them. Also
// wakes a thread asleep without a timeout when the handlers started counting rounds; the loop
// calls it before every sleep.
void bg_manager_set_beat(bool on);
// A number that changes whenever the sound handlers had the mixer mix (the music's voice
// position), -1 while it cannot tell; null: nothing tells, and every beat makes all its calls.
// Called by the background thread between sound calls.
void bg_manager_set_sound_progress(int (*progress)());
// Rounds of handlers run so far (tests and the benchmark read it).
long bg_manager_runs();

// Where the thread looks for input. The real source watches the X connection; tests give a
// pipe. fd returns -1 while there is nothing to watch; queued tells about input that Xlib has
// already read off the connection (while flushing, or while the main thread drew) and that
// would therefore never make the descriptor readable again; counting tells that the handlers
// are counting rounds as time and must get the beat (the X handler does after position_mouse:
// it reads the mouse relatively for 25 rounds, then warps the X pointer back and reads it
// absolutely again; without rounds it would stay relative, and lag, for good); reads picks out
// the handlers that read the source: a beat leaves them out, so a beat with nothing drawn and
// no input costs no X round trip. Every other handler is a sound handler. Null reads: none
// does, every handler runs on the beat.
struct BgInputSource {
    int (*fd)();
    bool (*queued)();
    bool (*counting)();
    bool (*reads)(void (*handler)(int threaded));
};
extern BgInputSource bg_input_source;
BgInputSource x_connection_source();

// Run by the background thread after each round of handlers, when every input the round
// brought has reached the library's state (mouse_b, key[], the key buffer). The loop's wake-up
// lives here, so the loop never wakes to a key that is not in the buffer yet. Null: nothing.
extern void (*bg_after_run)();

// The manager's own table, the functions that install_quiet_bg_manager copies into the
// library's. Tests drive it directly without touching the library's table.
struct bg_manager;
bg_manager *quiet_bg_manager_table();
