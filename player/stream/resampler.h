// SPDX-License-Identifier: MIT
// player/stream/resampler.h -- songs at another rate than the mixer's, brought to the mixer's
// rate by libsyn123 before the sound library sees them.
//
// The library's mixer steps through a voice in whole 1/256ths of a sample, so a voice at another
// rate plays slow and flat by up to a sixth of a semitone; at the mixer's own rate it plays every
// sample as it is. So every song reaches the mixer at its rate, and this does the converting:
// libsyn123's resampler gives its output at once (no look-ahead, no flush between songs) and
// exactly as many samples as the song's length asks.
//
// Owns: the one resampler handle of the run and its float buffers. One handle for every song:
// a song that follows one at another rate only changes the handle's input rate, and the
// resampler goes on from the last samples of the song before, so the songs meet without a gap
// or a click. Only the stream that holds the audio stream resamples, one at a time, on the main
// thread.
#pragma once

// Makes the handle and buffers for frames of up to frame_samples stereo samples at in_rate,
// converted to out_rate. Allocates; called when a stream is created. False when the library
// refuses the rates or memory runs out.
bool resampler_prepare(int in_rate, int out_rate, int frame_samples);
// Stereo output samples one frame of frame_samples at in_rate can give at out_rate, at most.
int resampler_room(int in_rate, int out_rate, int frame_samples);
// Converts frames stereo 16-bit samples at in_rate (interleaved, signed) into out (room stereo
// samples): the count written. The first call at a new in_rate switches the handle to it and
// keeps what it holds of the song before. Allocates nothing once prepared for these rates.
int resampler_run(int in_rate, int out_rate, const short *in, int frames, short *out, int room);
// Pushes out what the resampler still holds of the last song (a few samples: its delay) by
// feeding it silence, so that song ends whole and a later one starts from silence, not from its
// end. The samples written into out (room stereo samples).
int resampler_drain(int out_rate, short *out, int room);
// Forgets everything the resampler holds of earlier sound: a song that starts on its own (or
// anew at a seek) starts from silence, not from whatever played last. Called when an audio
// stream starts; may allocate.
void resampler_clear();
// Samples resampler_drain writes at most for a song at in_rate.
int resampler_drain_room(int in_rate, int out_rate);
