// SPDX-License-Identifier: MIT
// tests/robust/input_harness.cpp
#include "robust/input_harness.h"
#include "support/headless.h"

#include "game/board.h"
#include "game/stats.h"
#include "platform/dos_fs.h"
#include "player/displays.h"
#include "player/settings.h"
#include "player/state.h"
#include "player/window.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/jpeg_check.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <jpgalleg.h>
#include <sys/stat.h>
#include <vector>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

bool write_bytes(const char *path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    ok = fclose(f) == 0 && ok;
    return ok;
}

struct Settings {
    int fullscreen, status_bar, color, mplayer, background, custom_driver_name, ms_deal,
        alrand_deal, animation, animation_speed, custom_driver, custom_w, custom_h;
    char bg[BG_NAME_SIZE];
    bool operator==(const Settings &o) const
    {
        return fullscreen == o.fullscreen && status_bar == o.status_bar && color == o.color &&
               mplayer == o.mplayer && background == o.background &&
               custom_driver_name == o.custom_driver_name && ms_deal == o.ms_deal &&
               alrand_deal == o.alrand_deal && animation == o.animation &&
               animation_speed == o.animation_speed && custom_driver == o.custom_driver &&
               custom_w == o.custom_w && custom_h == o.custom_h && strcmp(bg, o.bg) == 0;
    }
};

Settings current_settings()
{
    Settings s = {fullscreen, status_bar,    color,         mplayer,         background,
                  custom_driver_name, ms_deal, alrand_deal, animation, animation_speed,
                  custom_driver, custom_w, custom_h, {}};
    snprintf(s.bg, sizeof s.bg, "%s", bg);
    return s;
}

// Empty lines, comments, "[name]" and "key = value" lines, names of letters, digits and
// underscores, the values printable -- the shape of every file the game ships and writes.
bool well_formed(const uint8_t *data, size_t size)
{
    auto name_char = [](uint8_t c) { return isalnum(c) || c == '_'; };
    size_t i = 0;
    while (i < size) {
        size_t end = i;
        while (end < size && data[end] != '\n')
            end++;
        size_t e = end;
        if (e > i && data[e - 1] == '\r')
            e--;
        if (e > i && data[i] == '[') {
            if (e - i < 3 || data[e - 1] != ']')
                return false;
            for (size_t k = i + 1; k + 1 < e; k++)
                if (!name_char(data[k]))
                    return false;
        } else if (e > i && data[i] != '#') {
            size_t k = i;
            while (k < e && name_char(data[k]))
                k++;
            if (k == i || e - k < 3 || data[k] != ' ' || data[k + 1] != '=' || data[k + 2] != ' ')
                return false;
            for (k += 3; k < e; k++)
                if (data[k] < 0x20 || data[k] > 0x7e)
                    return false;
        } else {
            for (size_t k = i; k < e; k++)
                if (data[k] == '\0')
                    return false;
        }
        i = end + 1;
    }
    return true;
}

bool same_record(const GameStats &a, const GameStats &b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

bool counts_sane(const GameStats &s)
{
    return s.finished == 1 && s.wins >= 0 && s.losses >= 0 && s.best_win_streak >= 0 &&
           s.best_loss_streak >= 0;
}

} // namespace

bool run_config_input(const uint8_t *data, size_t size)
{
    if (!write_bytes("config.txt", data, size))
        return false;
    read_config();
    if (strlen(bg) >= sizeof bg)
        return false;
    Settings before = current_settings();
    // What the Options dialog does on a click: one key changed and saved at once.
    const int flipped = animation == 1 ? 0 : 1;
    set_config_int("settings", "animation", flipped);
    save_config();
    if (!no_work_copies("."))
        return false;   // the work copy must be in place or gone
    read_config();
    if (strlen(bg) >= sizeof bg)
        return false;
    // Lines the library cannot read as they stand ("[a[b]", "] = ", a NUL) it writes back in a
    // form of its own, which may mean something else: a damaged file is only promised to do no
    // harm. A file of the lines the game and its players write must read back the same.
    if (!well_formed(data, size))
        return true;
    before.animation = flipped;
    return current_settings() == before;
}

bool run_stats_input(const uint8_t *data, size_t size)
{
    const int mode = size > 0 ? data[0] : 0;
    const uint8_t *body = size > 0 ? data + 1 : data;
    const size_t len = size > 0 ? size - 1 : 0;
    char here[PATH_SIZE];
    if (!current_dir(here, sizeof here))
        return false;
    snprintf(start_dir, sizeof start_dir, "%s", here);
    remove(STATS_FILE);
    if (mode & 1) {
        if (!write_bytes(STATS_FILE, body, len))
            return false;
    } else {
        PACKFILE *f = pack_fopen(STATS_FILE, "wp");
        if (!f)
            return false;
        if (len > 0)
            pack_fwrite(body, (long)len, f);
        pack_fclose(f);
    }
    load_stats();
    count_unfinished_game();
    // What the start-up leaves is what the file says.
    const GameStats after_start = game_stats;
    load_stats();
    if (!same_record(game_stats, after_start))
        return false;
    // A game dealt and counted: counts and streaks stay where a 32-bit field can hold them.
    const GameStats old = game_stats;
    special_deal = 0;
    cards_left = (mode & 2) ? 0 : 52;
    record_deal_start();
    if (cards_left == 0)
        game_stats.finished = 1;
    record_result();
    const bool won = cards_left == 0;
    cards_left = 0;
    const GameStats &s = game_stats;
    if (old.wins >= 0 && old.losses >= 0 && old.best_win_streak >= 0 &&
        old.best_loss_streak >= 0 && !counts_sane(s))
        return false;
    if (won ? (s.wins < old.wins || s.last_result != 1 || s.streak <= 0)
            : (s.losses < old.losses || s.last_result != 0 || s.streak >= 0))
        return false;
    const GameStats counted = game_stats;
    load_stats();
    return same_record(game_stats, counted) && no_work_copies(".");
}

bool robust_screen_setup()
{
    static int done = 0;   // 1 ready, -1 failed
    if (done)
        return done == 1;
    done = -1;
    jpgalleg_init();
    if (!datafile) {
        // A process of its own (a fuzzer): set up as the start-up does, at 32 bits.
        set_color_depth(32);
        color_class = 2;
        screen = create_bitmap(800, 600);
        set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
        if (!screen || !create_work_bitmaps() || !load_resources())
            return false;
        init_ui_colors();
        init_pointer();
    }
    done = 1;
    return true;
}

bool run_playlist_input(const uint8_t *data, size_t size)
{
    char here[PATH_SIZE];
    if (!current_dir(here, sizeof here))
        return false;
    snprintf(start_dir, sizeof start_dir, "%s", here);
    const int media_n = size >= 2 ? (int16_t)(data[0] | data[1] << 8) : 0;
    const uint8_t *body = size >= 2 ? data + 2 : data;
    const size_t len = size >= 2 ? size - 2 : 0;
    mkdir("mplayer", 0755);
    char text[64];
    snprintf(text, sizeof text, "[player]\nmedia_n = %d\n", media_n);
    if (!write_bytes("config.txt", (const uint8_t *)text, strlen(text)) ||
        !write_bytes("mplayer/playlist.als", body, len))
        return false;
    read_config();
    reset_player_state();
    player_load_settings();
    // The list is drawn into the window's picture over the skin; blank ones stand in when the
    // window was never built.
    const bool borrowed = player_canvas == nullptr;
    if (borrowed) {
        player_canvas = create_bitmap(400, 500);
        player_skin = create_bitmap(400, 500);
        clear_to_color(player_skin, makecol(90, 90, 90));
    }
    struct Giveback {
        bool on;
        ~Giveback()
        {
            if (!on)
                return;
            destroy_bitmap(player_canvas);
            destroy_bitmap(player_skin);
            player_canvas = player_skin = nullptr;
        }
    } giveback{borrowed};
    const PlayerState &p = player_state;
    if (p.count < 0 || p.count > PLAYLIST_MAX || p.volume < 0 || p.volume > 255 || p.pan < 0 ||
        p.pan > 255)
        return false;
    for (int i = 0; i < p.count; i++) {
        const PlaylistEntry &e = p.entries[i];
        if (memchr(e.path, 0, sizeof e.path) == nullptr ||
            memchr(e.name, 0, sizeof e.name) == nullptr || e.size < 0 || e.minutes < 0 ||
            e.seconds < 0 || e.seconds > 59 || (e.mark != 0 && e.mark != 1))
            return false;
    }
    // Every row in every look, from the top and from the end of the list.
    playlist_size_thumb();
    playlist_draw(0, LIST_ROWS_AND_BAR);
    playlist_draw(std::max(0, p.count - LIST_ROWS), LIST_ROWS_AND_BAR);
    for (int i = std::max(0, p.count - LIST_ROWS); i < p.count; i++)
        player_paint_row(i, i % 4);
    // Closed with its close button, then a new run: the same list.
    std::vector<PlaylistEntry> kept(p.entries, p.entries + p.count);
    if (!player_save_settings() || !no_work_copies("."))
        return false;
    reset_player_state();
    read_config();
    player_load_settings();
    if (p.count != (int)kept.size())
        return false;
    for (int i = 0; i < p.count; i++)
        if (memcmp(&p.entries[i], &kept[i], sizeof kept[i]) != 0)
            return false;
    reset_player_state();
    return true;
}

bool run_jpeg_input(const uint8_t *data, size_t size)
{
    // The preview: the file's bytes decoded, its top-left 124 x 124 put in the well.
    BITMAP *well = create_bitmap(124, 124);
    if (!well)
        return false;
    clear_to_color(well, makecol(202, 202, 202));
    if (size > 0 && size < (size_t)INT_MAX) {
        if (BITMAP *pic = load_jpeg_corner(data, (long)size, 124, 124)) {
            blit(pic, well, 0, 0, 0, 0, pic->w, pic->h);
            destroy_bitmap(pic);
        }
    }
    destroy_bitmap(well);
    // The table: the same file as the background picture, tiled or left out for the felt.
    char here[PATH_SIZE];
    if (!current_dir(here, sizeof here))
        return false;
    snprintf(start_dir, sizeof start_dir, "%s", here);
    mkdir("bg", 0755);
    if (!write_bytes("bg/picture.jpg", data, size))
        return false;
    background = 1;
    snprintf(bg, sizeof bg, "%s", "picture.jpg");
    compose_screen(0);
    background = 0;
    return true;
}
