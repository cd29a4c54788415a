// SPDX-License-Identifier: MIT
// bench/bench_support.h -- what the headless benchmark programs share: their clock, their
// median, and the game's drawing set up on a memory bitmap standing in for the screen.
#pragma once
#include <chrono>
#include <vector>

using BenchClock = std::chrono::steady_clock;

double ms_since(BenchClock::time_point t0);
// The middle value; 0 for none.
double median(std::vector<double> v);

// A memory screen of w x h at depth (8 bits with the default palette) and the work bitmaps,
// both made anew, so a program can measure one depth after another. The library must be up
// (SYSTEM_NONE).
bool bench_make_screen(int depth, int w, int h);
// data.dat of game_dir loaded as the game loads it, then the interface colours, the pointer and
// the menus: after bench_make_screen, and again after every change of depth.
bool bench_load_game(const char *game_dir);
// Both, for the 800 x 600 table.
bool bench_start_library(int depth, const char *game_dir);
