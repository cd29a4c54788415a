// game/stats.cpp -- statistics.fyl as a packed packfile.
#include "game/stats.h"

#include "app/config.h"
#include "app/system.h"
#include "game/board.h"
#include "dialogs/dialog.h"
#include "game/pending_flags.h"
#include "game/render.h"
#include "platform/dos_fs.h"

#include <allegro.h>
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

void count_loss()
{
    GameStats &s = game_stats;
    s.finished = 1;
    if (s.last_result == 1)
        s.streak = -1;
    else
        s.streak -= 1;
    s.losses += 1;
    s.last_result = 0;
    if (s.best_loss_streak < -s.streak)
        s.best_loss_streak = -s.streak;
}

} // namespace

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
    const int v[7] = {s.finished,         s.wins,   s.losses,       s.best_win_streak,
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
        if (s.last_result == 1 || s.last_result == RESULT_NONE)
            s.streak += 1;
        else
            s.streak = 1;
        s.last_result = 1;
        s.wins += 1;
        session_won += 1;
        if (s.best_win_streak < s.streak)
            s.best_win_streak = s.streak;
    }
    write_stats();
}

// ---- the win ------------------------------------------------------------------------------

namespace {

// Both enlargements are built in scratch_b from (0, 0) and copied from there.
void zoom_win_picture()
{
    rectfill(scratch_b, 320, 0, 340, 320, col_mask);
    rectfill(scratch_b, 0, 320, 320, 347, col_mask);
    BITMAP *pic = data_bitmap(WIN_PICTURE);
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++)
            rectfill(scratch_b, 10 * i, 10 * j, 10 * i + 9, 10 * j + 9, getpixel(pic, i, j));
}

void zoom_text(const char *text)
{
    rectfill(scratch_a, 0, 0, 200, 25, col_felt);
    textout_ex(scratch_a, dialog_font(), text, 0, 0, makecol(128, 248, 240), -1);
    rectfill(scratch_b, 300, 0, 330, 80, col_mask);
    rectfill(scratch_b, 0, 300, 80, 330, col_mask);
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 100; i++)
            rectfill(scratch_b, 3 * i, 5 * j, 3 * i + 2, 5 * j + 4, getpixel(scratch_a, i, j));
}

struct FaceBox {
    int x1, y1, x2, y2;   // the box
    int sx1, sy1, sx2, sy2;   // its inner square
};

FaceBox face_box()
{
    if (fullscreen == 1)
        return {361, 52, 433, 138, 381, 79, 413, 111};
    if (status_bar == 1)
        return {289, 52, 361, 138, 309, 79, 341, 111};
    return {289, 25, 361, 111, 309, 52, 341, 84};
}

} // namespace

void celebrate_win()
{
    const bool full = fullscreen == 1;
    zoom_win_picture();
    draw_with_pointer(scratch_b, 0, 0, full ? 50 : 15, full ? 190 : 159, 320, 320, false);
    zoom_text("Congratulations");
    draw_with_pointer(scratch_b, 0, 0, full ? 430 : 340, full ? 250 : 180, 300, 80, false);
    zoom_text("You Win");
    draw_with_pointer(scratch_b, 0, 0, full ? 500 : 412, full ? 330 : 260, 200, 80, false);

    const FaceBox f = face_box();
    rectfill(scratch_b, f.x1, f.y1, f.x2, f.y2, col_mask);
    rectfill(scratch_b, f.sx1, f.sy1, f.sx2, f.sy2, col_felt);
    draw_with_pointer(scratch_b, f.sx1, f.sy1, f.sx1, f.sy1, f.sx2 - f.sx1 + 1,
                      f.sy2 - f.sy1 + 1, false);
}

void win_step()
{
    if (color_class == 1)
        celebrate_win();
    table_hover_enabled = 0;
    select_game_state = 1;
    if (special_deal == 0) {
        game_stats.finished = 1;
        record_result();
    }
}
