// SPDX-License-Identifier: MIT
// game/stats.h -- the all-time statistics record, kept in statistics.fyl and rewritten
// whenever it changes, so a game abandoned by a crash still counts at the next start.
#pragma once

constexpr int RESULT_NONE = -1;
constexpr int STATS_RECORD_SIZE = 28;   // seven little-endian 32-bit integers
constexpr const char *STATS_FILE = "statistics.fyl";

struct GameStats {
    int finished;   // 1 when no counted game is pending
    int wins;
    int losses;
    int best_win_streak;
    int best_loss_streak;   // a positive number
    int streak;             // +n after n wins in a row, -n after n losses
    int last_result;        // 1 won, 0 lost, RESULT_NONE no game yet
};

extern GameStats game_stats;
extern int session_won, session_lost;   // this run only, never saved

// Reads statistics.fyl (the last complete record wins) or creates it with the initial values.
void load_stats();
// Packs the record and hands it to the writer (platform/write_behind.h), which puts it on disk
// whole or not at all while the loop goes on; a failure leaves the old file and memory as they
// are, and is said on the console once until a write works again.
void write_stats();
// At start-up: a game left pending by the previous run counts as lost.
void count_unfinished_game();
// Counts the game on the table: won when cards_left is 0, lost otherwise; then saves. A deal
// has one result: once it is counted (a loss on abandoning it, or its win), later calls for the
// same deal count nothing.
void record_result();
// A deal is on the table with its result still to count.
void begin_deal();
// A deal starts: the record is marked pending and, unless a special layout is on, written,
// so a game abandoned by a crash still counts at the next start.
void record_deal_start();
