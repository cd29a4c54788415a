// SPDX-License-Identifier: MIT
// tests/robust/input_harness.h -- the files the game reads, fed with arbitrary bytes: the same
// code runs under libFuzzer (fuzz/fuzz_*.cpp, tools/fuzz_inputs.sh) and replays the kept
// findings in the unit tests (test_fuzz_regression.cpp).
//
// Each function expects the library started (SYSTEM_NONE is enough) and the current folder
// to be a scratch folder of its own; it writes the file there, runs the program's reader and
// what the program does next with the values, and answers false when a promise is broken
// (a value read differently after the program saved it, a count that wrapped round, a file
// left half-written). A crash or a sanitizer report is a failure of its own.
#pragma once
#include <cstddef>
#include <cstdint>

// config.txt: read, one setting changed and saved, read again.
bool run_config_input(const uint8_t *data, size_t size);
// statistics.fyl. data[0] says how the rest reaches the file: bit 0 set, as raw bytes
// (the packed reader sees them); clear, packed by the library (the record fields see them).
// Bit 1 picks a win or a loss for the next counted game.
bool run_stats_input(const uint8_t *data, size_t size);

// What the playlist and picture harnesses draw with, when the process has not set it up
// itself: an 800 x 600 memory screen, the work bitmaps, data.dat beside the executable and the
// colours, at 32 bits. Once per process; false when data.dat is missing.
bool robust_screen_setup();
// mplayer/playlist.als with media_n taken from data[0..1] (signed, little-endian): read as the
// first opening reads it, drawn into the list, saved by the close button and read back whole.
bool run_playlist_input(const uint8_t *data, size_t size);
// A picture file as the browser's preview decodes it into its well, and as the table tiles it
// when it is the background.
bool run_jpeg_input(const uint8_t *data, size_t size);
