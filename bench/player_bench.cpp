// SPDX-License-Identifier: MIT
// bench/player_bench.cpp -- what SONGBAY costs the game, headless (a memory bitmap stands in for
// the screen, a stand-in sound device behind the stream layer's audio seam):
//   update   one player_update while a song plays and nothing changes (the device wants no
//            buffer, the second has not turned): the price of every idle pass.
//   run      the longest animated move, a 12-card run onto a king through four free cells and
//            three empty cascades at animation speed 1 (and the automatic play after it), while
//            a song plays into a device that consumes its two audio buffers in real time: how
//            often the device ran dry.
//   playlist writes DIR/mplayer/playlist.als and DIR/config.txt holding one song, the way the
//            window's close button does (bench/player.sh prepares a start folder with it).
//
// Usage: player_bench update GAME_DIR SONG [calls]
//        player_bench run GAME_DIR SONG
//        player_bench playlist DIR SONG
#include "bench/bench_support.h"
#include "game/board.h"
#include "gui/menu_model.h"
#include "gui/regions.h"
#include "player/displays.h"
#include "player/player.h"
#include "player/playlist.h"
#include "player/settings.h"
#include "player/stream/audio_seam.h"
#include "table/board_view.h"
#include "table/moves.h"
#include "table/render.h"
#include "table/screen.h"
#include "table/start.h"
#include "video/config.h"
#include "video/input.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The stand-in device. Allegro plays an audio stream of this size from a sample of two
// buffers: while one plays, the other waits to be filled; when the playing one ends, the
// device asks for the next and has only the other buffer's length of sound left before it
// must play silence. `realtime` off: it never asks (the idle pass).
struct Device {
    bool realtime = false;
    double buffer_ms = 0;       // sound in one buffer
    Clock::time_point start;    // when the first buffer began to play
    long long filled = 0;       // buffers handed over
    long long underruns = 0;    // times the device had nothing left to play
    double worst_late_ms = 0;   // longest wait of a wanted buffer
    std::vector<uint16_t> buffer;
    AUDIOSTREAM stream;
} device;

// Buffers the device has played out by now (it plays them back to back).
long long played(Clock::time_point now)
{
    return static_cast<long long>(ms_between(device.start, now) / device.buffer_ms);
}

AUDIOSTREAM *dev_play(int len, int, int stereo, int freq, int, int)
{
    device.buffer.assign(static_cast<size_t>(len) * (stereo ? 2 : 1), 0x8000);
    device.buffer_ms = 1000.0 * len / freq;
    device.start = Clock::now();
    device.filled = 2;   // the stream starts with both buffers of silence queued
    return &device.stream;
}

void *dev_get_buffer(AUDIOSTREAM *)
{
    if (!device.realtime)
        return nullptr;
    const Clock::time_point now = Clock::now();
    const long long done = played(now);
    if (done >= device.filled) {
        // Both buffers were played before this one came: the speakers went silent.
        device.underruns++;
        const double late = ms_between(device.start, now) - device.filled * device.buffer_ms;
        device.worst_late_ms = std::max(device.worst_late_ms, late);
        device.start = now - std::chrono::microseconds(
                                 static_cast<long long>(device.filled * device.buffer_ms * 1000));
        return device.buffer.data();
    }
    return device.filled - done < 2 ? device.buffer.data() : nullptr;
}

void dev_free_buffer(AUDIOSTREAM *) { device.filled++; }

void dev_stop(AUDIOSTREAM *) {}
void dev_adjust(AUDIOSTREAM *, int, int, int, int) {}

bool start_library(const char *game_dir)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    fullscreen = 1;
    status_bar = 0;
    background = 0;
    mplayer = 1;   // before the menus are made: they offer SONGBAY only then
    return bench_start_library(32, game_dir);
}

// One song in the list, playing through the stand-in device. The player's window is never
// opened: its displays draw nothing without a canvas, as in a game played with it closed.
bool play_song(const char *song)
{
    std::string folder(song), name(song);
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return false;
    folder.resize(slash);
    name = name.substr(slash + 1);
    audio_seam = AudioSeam{dev_play, dev_get_buffer, dev_free_buffer, dev_stop, dev_adjust,
                           nullptr,  nullptr,        nullptr,         nullptr,  nullptr};
    reset_player_state();
    if (!add_song_from_browser(folder.c_str(), name.c_str()))
        return false;
    player_play();
    return player_state.playing;
}

int code_of(const std::string &name)
{
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "CDHS";
    return static_cast<int>(strchr(ranks, name[0]) - ranks) * 4 +
           static_cast<int>(strchr(suits, name[1]) - suits);
}

// The longest run a move carries out: queen to ace from cascade 1 onto the king of clubs, with
// four empty free cells and three empty cascades to park in (a run onto an empty cascade is
// cut to what the free cells hold, so a run onto a king is the longest there is). The aces of
// the other suits lie covered, so nothing goes home before.
void build_run_board()
{
    compose_screen(0);
    special_deal = 1;   // no statistics file from the benchmark
    reset_game();
    special_deal = 0;
    const char *columns[8] = {"KS QH JC TD 9S 8H 7C 6D 5S 4H 3C 2D AS",
                              "",
                              "",
                              "",
                              "AC QC TC 9C 8C 6C 5C 4C 2C KC",
                              "AD KD QD JD 9D 8D 7D 5D 4D 3D",
                              "AH KH JH TH 9H 7H 6H 5H 3H 2H",
                              "QS JS TS 8S 7S 6S 4S 3S 2S"};
    for (auto &column : board)
        for (int &slot : column)
            slot = CARD_NONE;
    for (int c = 1; c <= 8; c++) {
        std::istringstream in(columns[c - 1]);
        std::vector<int> cards;
        std::string w;
        while (in >> w)
            cards.push_back(code_of(w));
        Region r = {};
        r.w = CARD_W;
        r.h = CARD_H;
        r.x = cascade_x(c);
        r.hit_top = cascade_top;
        r.enabled = 2;
        if (cards.empty()) {
            board[c][0] = CARD_EMPTY_CASCADE;
            r.kind = EMPTY_CASCADE_KIND;
            r.code = CARD_EMPTY_CASCADE;
            r.y = cascade_top;
            add_hover_entry(add_region(r));
            continue;
        }
        for (size_t i = 0; i < cards.size(); i++) {
            board[c][i] = cards[i];
            r.kind = CARD_KIND;
            r.code = cards[i];
            r.y = cascade_row_y(static_cast<int>(i));
            r.exposed = i + 1 == cards.size() ? 1 : 0;
            const int index = add_region(r);
            if (r.exposed)
                add_hover_entry(index);
        }
    }
    cards_left = 52;
    redraw_board();
}

int bench_update(const char *song, int calls)
{
    if (!play_song(song)) {
        fprintf(stderr, "player_bench: cannot play %s\n", song);
        return 1;
    }
    device.realtime = false;
    for (int i = 0; i < 1000; i++)   // the refill of the second half, then quiet
        player_update();
    std::vector<double> per_call;
    const int batch = 1000;
    for (int b = 0; b < std::max(1, calls / batch); b++) {
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < batch; i++)
            player_update();
        per_call.push_back(ms_between(t0, Clock::now()) / batch);
    }
    std::sort(per_call.begin(), per_call.end());
    printf("player_update with nothing to do: %.5f ms (median of %zu batches of %d)\n",
           per_call[per_call.size() / 2], per_call.size(), batch);
    return 0;
}

int bench_run(const char *song)
{
    build_run_board();
    if (!play_song(song)) {
        fprintf(stderr, "player_bench: cannot play %s\n", song);
        return 1;
    }
    device.realtime = true;
    device.start = Clock::now();
    animation = 1;
    animation_speed = 1;
    const int target = card_region(code_of("KC"));
    selected_region = card_region(code_of("AS"));   // the exposed card; the run above it follows
    selection_active = 1;
    compute_targets();
    if (target < 0 || selected_region < 0 || move_capacity < 12) {
        fprintf(stderr, "player_bench: the board does not allow the run (capacity %d)\n",
                move_capacity);
        return 1;
    }
    long long feeds = 0;
    double worst_gap = 0;
    Clock::time_point last = Clock::now();
    static long long *feeds_p = &feeds;
    static double *worst_p = &worst_gap;
    static Clock::time_point *last_p = &last;
    // Every feed goes through here, so the gaps between feeds can be measured.
    music_service = [] {
        const Clock::time_point now = Clock::now();
        *worst_p = std::max(*worst_p, ms_between(*last_p, now));
        *last_p = now;
        ++*feeds_p;
        player_update();
    };
    const Clock::time_point t0 = Clock::now();
    move_run(target);
    play_to_home();
    const double secs = ms_between(t0, Clock::now()) / 1000;
    if (getenv("PLAYER_BENCH_BOARD"))
        for (int c = 1; c <= 8; c++) {
            printf("cascade %d:", c);
            for (int r = 0; r < 21 && board[c][r] != CARD_NONE; r++)
                printf(" %d", board[c][r]);
            printf("\n");
        }
    // The run's cards now below the king of clubs, and its ace, which went home after it.
    int moved = 0;
    for (int k = 4; k < 8; k++)
        moved += cells[k].code != CARD_NONE && cells[k].code % 4 == code_of("AS") % 4;
    for (int r = 10; r < 21 && board[5][r] != CARD_NONE; r++)
        moved++;
    printf("%d-card run at animation speed 1 (and the automatic play): %.1f s, %lld feeds, "
           "longest gap %.1f ms (a buffer holds %.1f ms), underruns %lld (worst %.1f ms late)\n",
           moved, secs, feeds, worst_gap, device.buffer_ms, device.underruns, device.worst_late_ms);
    return 0;
}

int write_playlist(const char *dir, const char *song)
{
    snprintf(start_dir, sizeof start_dir, "%s", dir);
    char cfg[PATH_SIZE];
    snprintf(cfg, sizeof cfg, "%s/config.txt", dir);
    set_config_file(cfg);
    reset_player_state();
    player_read_settings();
    player_state.count = 0;
    std::string folder(song);
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return 1;
    folder.resize(slash);
    if (!add_song_from_browser(folder.c_str(), song + slash + 1) || !player_save_settings()) {
        fprintf(stderr, "player_bench: cannot list %s in %s\n", song, dir);
        return 1;
    }
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr,
                "usage: player_bench update|run GAME_DIR SONG [calls] | playlist DIR SONG\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "playlist") {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            return 1;
        return write_playlist(argv[2], argv[3]);
    }
    if (!start_library(argv[2])) {
        fprintf(stderr, "player_bench: cannot start with %s/data.dat\n", argv[2]);
        return 1;
    }
    if (mode == "update")
        return bench_update(argv[3], argc > 4 ? std::max(1000, atoi(argv[4])) : 200000);
    if (mode == "run")
        return bench_run(argv[3]);
    return 2;
}
