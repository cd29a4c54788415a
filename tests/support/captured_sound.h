// SPDX-License-Identifier: MIT
// tests/support/captured_sound.h -- what Allegro's ALSA driver wrote into a file sink, read back
// in 50 ms windows of the left channel.
//
// A window is told apart by its loudness and by its zero crossings, which is enough to name a
// sine tone to within a few hertz and cheap enough to run on every poll of a wait; sox measures
// a run's tone exactly where it matters.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The config.txt lines that send the game's sound into capture_path at rate Hz, 16-bit stereo:
// unsigned little-endian samples, as the file sink writes them.
std::string alsa_capture_config(const std::string &capture_path, int rate = 44100);

// A tone the windows are named after: its letter, and its frequency within hz / 15.
struct Tone {
    char letter;
    double hz;
};

// One letter per whole 50 ms window: S quiet, the letter of the first tone it matches, or X
// (the edges of a tone, anything else).
std::string classify(const std::string &raw_path, const std::vector<Tone> &tones,
                     int rate = 44100);
// Windows from from_window on whose tone is near hz.
int windows_of(const std::string &raw_path, double hz, size_t from_window = 0, int rate = 44100);
// Whole windows captured so far.
size_t windows_in(const std::string &raw_path, int rate = 44100);
int count_of(const std::string &kinds, char k);

// Runs of one letter: where they start and how long they are, in windows.
struct SoundRun {
    char kind;
    size_t from, len;
};
std::vector<SoundRun> runs_of(const std::string &kinds);

// Waits until the capture stops growing (the driver hands the device nothing more: paused,
// stopped); false when it still grows after timeout_ms.
bool capture_goes_quiet(const std::string &raw_path, int timeout_ms = 10000);

// Frame f of a capture's bytes (read_text of it), left channel, as a signed sample.
int captured_left(const std::string &raw, size_t f);
// Where a tone of hz_high follows one of hz_low (or silence), from frame `from` on: the first
// frame from which the left channel's zero crossings come at the higher tone's spacing and keep
// coming for 40 of them (a tone over another crosses zero about as often as the higher one
// does). 0 when nowhere.
size_t tone_onset(const std::string &raw, size_t from, double hz_low, double hz_high,
                  int rate = 44100);

// sox's estimate of the tone in windows [from, from + len) of the capture's left channel.
double sox_hz(const std::string &raw_path, size_t from, size_t len, int rate = 44100);
