// SPDX-License-Identifier: MIT
// bench/stats_bench.cpp -- what one write of statistics.fyl costs, as the game makes it at
// every deal and every result. Two times for each write: what the loop pays (the record
// packed and handed to the writer thread) and how long until the record is on disk (written,
// synced and put in place by the writer), which is what the loop paid when it wrote itself.
// Prints the median, the 90th percentile and the slowest of each in milliseconds.
//
// Usage: stats_bench [folder] [writes]
// The folder (the current one when not given) stands for the start folder; it should lie on
// the disk a player's game folder lies on, since the sync is most of the cost.
#include "game/stats.h"
#include "platform/write_behind.h"
#include "video/config.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double at(std::vector<double> v, double fraction)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(fraction * v.size()))];
}

}   // namespace

int main(int argc, char **argv)
{
    const char *folder = argc > 1 ? argv[1] : ".";
    const int writes = argc > 2 ? std::max(1, atoi(argv[2])) : 500;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0 || chdir(folder) != 0 ||
        !getcwd(start_dir, sizeof start_dir)) {
        fprintf(stderr, "stats_bench: cannot use %s\n", folder);
        return 1;
    }
    load_stats();
    std::vector<double> loop_ms, disk_ms;
    loop_ms.reserve(writes);
    disk_ms.reserve(writes);
    for (int i = 0; i < writes; i++) {
        game_stats.finished = i % 2;   // a deal, then its result, as play goes
        const Clock::time_point t0 = Clock::now();
        write_stats();
        const Clock::time_point handed = Clock::now();
        // Results come seconds apart in play: each record is on disk before the next one.
        wait_for_pending_writes();
        const Clock::time_point on_disk = Clock::now();
        loop_ms.push_back(std::chrono::duration<double, std::milli>(handed - t0).count());
        disk_ms.push_back(std::chrono::duration<double, std::milli>(on_disk - t0).count());
    }
    printf("statistics.fyl write in %s, %d writes\n", start_dir, writes);
    printf("  on the loop (packed, handed over): median %.3f ms, 90%% %.3f ms, slowest %.3f ms\n",
           at(loop_ms, 0.5), at(loop_ms, 0.9), at(loop_ms, 1.0));
    printf("  until on disk (written, synced):   median %.3f ms, 90%% %.3f ms, slowest %.3f ms\n",
           at(disk_ms, 0.5), at(disk_ms, 0.9), at(disk_ms, 1.0));
    return 0;
}
