// game/stats.cpp -- statistics.fyl as a packed packfile.
#include "game/stats.h"

#include "game/board.h"
#include "platform/dos_fs.h"
#include "video/config.h"

#include <algorithm>
#include <allegro.h>
#include <climits>
#include <cstdio>

GameStats game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
int session_won = 0, session_lost = 0;

namespace {

constexpr GameStats INITIAL_STATS = {1, 0, 0, 0, 0, 0, RESULT_NONE};

// The file lives in the folder the program started in, whatever folder is current.
bool stats_path(char *buf, int size, const char *name)
{
    if (!start_dir[0])
        return snprintf(buf, size, "%s", name) < size;
    return join_path(buf, size, start_dir, name);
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

}   // namespace

void load_stats()
{
    char path[PATH_SIZE];
    game_stats = INITIAL_STATS;
    if (!stats_path(path, sizeof path, STATS_FILE))
        return;
    if (!exists(path)) {
        write_stats();
        return;
    }
    PACKFILE *f = pack_fopen(path, "rp");
    if (!f)
        return;   // unreadable: keep the initial values; the next write replaces it
    GameStats rec;
    while (read_record(f, rec))
        game_stats = rec;
    pack_fclose(f);
}

void write_stats()
{
    char path[PATH_SIZE], tmp[PATH_SIZE];
    if (!stats_path(path, sizeof path, STATS_FILE) ||
        !stats_path(tmp, sizeof tmp, "statistics.fyl.tmp"))
        return;
    PACKFILE *f = pack_fopen(tmp, "wp");
    if (!f)
        return;
    const GameStats &s = game_stats;
    const int v[7] = {s.finished,         s.wins,   s.losses,     s.best_win_streak,
                      s.best_loss_streak, s.streak, s.last_result};
    // pack_iputl answers with the value written, so -1 cannot signal failure: ask the file.
    for (int x : v)
        pack_iputl(x, f);
    bool ok = !pack_ferror(f);
    ok = pack_fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0)
        remove(tmp);   // the old file stays whole; memory stays valid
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

void record_deal_start()
{
    game_stats.finished = 0;
    if (special_deal == 0)
        write_stats();   // the deal counts from now: a crash or Alt+X is a loss next start
}
