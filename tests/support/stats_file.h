// SPDX-License-Identifier: MIT
// tests/support/stats_file.h -- the first counts of statistics.fyl in a run's folder, read the
// way the game reads them.
#pragma once

#include "support/e2e.h"

struct Stats {
    int finished = -1, wins = -1, losses = -1;   // -1: no file
};
Stats read_stats(const GameRun &run);
