// SPDX-License-Identifier: MIT
// game/stats.cpp -- statistics.fyl as a packed packfile.
#include "game/stats.h"

#include "game/board.h"
#include "platform/dos_fs.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "platform/write_behind.h"
#include "video/config.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>

GameStats game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
int session_won = 0, session_lost = 0;

namespace {

constexpr GameStats INITIAL_STATS = {1, 0, 0, 0, 0, 0, RESULT_NONE};

bool deal_counted = false;   // the deal on the table has its result in the record
SaveNotice write_notice;     // the writer's (platform/write_behind.h): a failure said once
MemoryFile packed;           // where the library packs the record before it goes to disk

// The file lives in the folder the program started in, whatever folder is current. Without
// that folder there is no file: a relative name would land in whatever folder is current.
bool stats_path(char *buf, int size, const char *name)
{
    return start_dir[0] && join_path(buf, size, start_dir, name);
}

// Values the game can never write: such a record is damaged, however whole its bytes are.
bool plausible(const GameStats &s)
{
    if ((s.finished != 0 && s.finished != 1) || s.wins < 0 || s.losses < 0 ||
        s.best_win_streak < 0 || s.best_loss_streak < 0 || s.streak == INT_MIN ||
        s.last_result < RESULT_NONE || s.last_result > 1)
        return false;
    if (s.best_win_streak > s.wins || s.best_loss_streak > s.losses)
        return false;
    if (s.streak > s.best_win_streak || -s.streak > s.best_loss_streak)
        return false;
    // The streak runs the way of the last result; before any result there is none.
    if (s.last_result == 1)
        return s.streak > 0;
    if (s.last_result == 0)
        return s.streak < 0;
    return s.streak == 0 && s.wins == 0 && s.losses == 0;
}

// How many damaged records are kept: statistics.fyl.bad, then .bad.1 up to .bad.9, newest
// first; past that the oldest goes.
constexpr int DAMAGED_KEPT = 10;

// The damaged file is set aside under its own name, so nothing the player had is lost, and a
// fresh record starts. Records set aside before move one place on, so a second damaged file
// never replaces the first.
void set_aside_damaged(const char *path)
{
    char bad[PATH_SIZE], older[PATH_SIZE], newer[PATH_SIZE];
    auto name_of = [](char *buf, int size, int k) {
        char leaf[40];
        if (k == 0)
            snprintf(leaf, sizeof leaf, "%s.bad", STATS_FILE);
        else
            snprintf(leaf, sizeof leaf, "%s.bad.%d", STATS_FILE, k);
        return stats_path(buf, size, leaf);
    };
    bool named = name_of(bad, sizeof bad, 0);
    for (int k = DAMAGED_KEPT - 1; named && k > 0; k--) {
        if (!name_of(older, sizeof older, k) || !name_of(newer, sizeof newer, k - 1)) {
            named = false;
            break;
        }
        rename(newer, older);   // a place not taken yet fails harmlessly
    }
    if (named && rename(path, bad) == 0)
        printf("%s could not be read: kept as %s; a new record starts\n", STATS_FILE,
               strrchr(bad, '/') ? strrchr(bad, '/') + 1 : bad);
    else
        printf("%s could not be read; a new record starts\n", STATS_FILE);
    fflush(stdout);
    write_stats();
}

// pack_feof turns true on the last byte and pack_igetl's -1 is also a valid field, so a record
// is read whole by count: a partial record is not a record.
bool read_record(PACKFILE *f, GameStats &out)
{
    unsigned char b[STATS_RECORD_SIZE];
    if (pack_fread(b, STATS_RECORD_SIZE, f) != STATS_RECORD_SIZE)
        return false;
    int v[7];
    for (int i = 0; i < 7; i++)
        v[i] = (int)((unsigned)b[4 * i] | (unsigned)b[4 * i + 1] << 8 |
                     (unsigned)b[4 * i + 2] << 16 | (unsigned)b[4 * i + 3] << 24);
    out = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    return true;
}

// A record read from disk may hold anything: counts stop at the largest number a field holds
// instead of wrapping round to a negative one.
int plus_one(int n) { return n < INT_MAX ? n + 1 : n; }

void count_loss()
{
    GameStats &s = game_stats;
    s.finished = 1;
    // A positive streak with another last result is a damaged record; a loss ends it all the same.
    if (s.last_result == 1 || s.streak > 0)
        s.streak = -1;
    else
        s.streak = -plus_one(-std::max(s.streak, -INT_MAX));
    s.losses = plus_one(s.losses);
    s.last_result = 0;
    if (s.best_loss_streak < -s.streak)
        s.best_loss_streak = -s.streak;
}

// The record packed by the library, read back and checked, so the bytes that go to disk are
// known to hold it: the library packs without saying when a write fails.
bool pack_record(const GameStats &s, std::string &bytes)
{
    if (!packed.open())
        return false;
    PACKFILE *f = pack_fopen(packed.name(), "wp");
    if (!f)
        return false;
    const int v[7] = {s.finished,         s.wins,   s.losses,     s.best_win_streak,
                      s.best_loss_streak, s.streak, s.last_result};
    for (int x : v)
        pack_iputl(x, f);
    bool ok = !pack_ferror(f);
    ok = pack_fclose(f) == 0 && ok;
    f = ok ? pack_fopen(packed.name(), "rp") : nullptr;
    if (!f)
        return false;
    GameStats back;
    unsigned char extra;
    ok = read_record(f, back) && pack_fread(&extra, 1, f) == 0 &&
         memcmp(&back, &s, sizeof s) == 0;
    pack_fclose(f);
    return ok && packed.contents(bytes);
}

}   // namespace

void load_stats()
{
    char path[PATH_SIZE];
    wait_for_pending_writes();   // what is read is the last record handed over, not an older one
    game_stats = INITIAL_STATS;
    deal_counted = false;
    if (!stats_path(path, sizeof path, STATS_FILE)) {
        printf("The start folder cannot be named: the statistics of this run are not saved\n");
        fflush(stdout);
        return;
    }
    // Only a regular file is read: a FIFO planted in its place would hold the start for ever,
    // before any window could be closed. Anything but a file or a folder is treated as missing,
    // and the record written now replaces it.
    const RegularFileName file(path);
    if (file.missing()) {
        write_stats();
        return;
    }
    if (file.error() == EISDIR)
        return;   // not a file of ours: left alone, and the record stays in memory
    if (not_a_regular_file(file.error())) {
        say_not_regular(STATS_FILE);
        write_stats();
        return;
    }
    PACKFILE *f = file.ok() ? pack_fopen(file.name(), "rp") : nullptr;
    bool whole = false;
    if (f) {
        GameStats rec;
        while (read_record(f, rec)) {
            game_stats = rec;
            whole = true;
        }
        pack_fclose(f);
    }
    if (!whole || !plausible(game_stats)) {
        game_stats = INITIAL_STATS;
        set_aside_damaged(path);
    }
}

void write_stats()
{
    char path[PATH_SIZE];
    if (!stats_path(path, sizeof path, STATS_FILE))
        return;   // said once at loading
    // Memory holds the counts; the disk keeps its last whole record until a write works
    // again. Said once per run of failures, so a full disk does not fill the console. The
    // record is packed here, where the library may be called, and put on disk behind the loop:
    // the sync would otherwise hold up every deal.
    static constexpr const char *FAILED =
        "statistics.fyl could not be written: the counts are kept for now and saved at the "
        "next result";
    std::string bytes;
    if (pack_record(game_stats, bytes))
        write_file_behind(path, std::move(bytes), write_notice, FAILED);
    else
        fail_file_behind(path, write_notice, FAILED);
}

void count_unfinished_game()
{
    if (game_stats.finished != 0)
        return;
    count_loss();
    write_stats();
}

void record_result()
{
    // One result a deal: a loss recorded by abandoning it stays the deal's result, whatever
    // later happens to the cards still on the table.
    if (deal_counted)
        return;
    deal_counted = true;
    GameStats &s = game_stats;
    if (cards_left > 0) {
        count_loss();
        session_lost += 1;
    } else {
        if ((s.last_result == 1 || s.last_result == RESULT_NONE) && s.streak >= 0)
            s.streak = plus_one(s.streak);
        else
            s.streak = 1;
        s.last_result = 1;
        s.wins = plus_one(s.wins);
        session_won += 1;
        if (s.best_win_streak < s.streak)
            s.best_win_streak = s.streak;
    }
    write_stats();
}

// ---- the win ------------------------------------------------------------------------------

void begin_deal() { deal_counted = false; }

void record_deal_start()
{
    begin_deal();
    game_stats.finished = 0;
    if (special_deal == 0)
        write_stats();   // the deal counts from now: a crash or Alt+X is a loss next start
}
