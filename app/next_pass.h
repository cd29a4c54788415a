// SPDX-License-Identifier: MIT
// app/next_pass.h -- when the loop must run its next pass. At once while something waits to
// be seen (an edge flag, a key, a request a handler raised); otherwise at the next moment
// something on the screen or in the speakers changes by itself (the clock's minute, the date
// tip's seconds, the music feed where nothing wakes the loop for it, the next song heard, which
// the window and the desktop then name); otherwise only when input arrives.
#pragma once

// The music stream is fed every pass. Where its watch can tell (music_watch), the background
// thread wakes the loop when the stream wants a buffer, and the loop sleeps until then. Where
// it cannot, the loop looks on a timer: this many milliseconds between passes keep it fed with
// room to spare. An audio buffer lasts about 250 ms at any rate (MP3_AUDIO_BUFFER_MS); the
// stream asks for one when the mixer enters the other, and the mixer runs at most the sound
// device's buffer (about 116 ms) ahead of the speakers, so a request has well over 100 ms to be
// answered. Every 50 ms answers it twice over, and still keeps up with a sink that takes sound
// faster than it plays (ALSA's file plugin).
constexpr long long MUSIC_FEED_MS = 50;
// Woken this long after the wall clock turns, so the time read then is already the new one.
constexpr long long CLOCK_TURN_MARGIN_MS = 2;

// Milliseconds until the next pass is due, 0 for at once, WAIT_NO_DEADLINE for input only.
long long ms_to_next_pass();
// The music's share of that while a song plays: 0 when it wants feeding now, WAIT_NO_DEADLINE
// while the background thread will wake the loop for it, MUSIC_FEED_MS where nothing can tell.
long long ms_to_music_feed();
