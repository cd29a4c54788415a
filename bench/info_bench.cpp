// SPDX-License-Identifier: MIT
// bench/info_bench.cpp -- what the information windows and the face cost, headless (a memory
// bitmap stands in for the screen):
//   - opening and closing each of Statistics, Options, Help, Credits, About Tresselin and About
//     Author: the window drawn, shown over the table, then the table put back (Options also
//     writes its settings to a config file in a temporary folder as it closes);
//   - the face's share of a pointer move: a move that stays on one side (the common case, a
//     comparison) and a move that turns the face (the box redrawn).
// Prints medians in milliseconds for 32 and 8 bits per pixel, with the fastest opening of each
// window: on a busy machine the median carries the waits, the fastest run the work itself.
//
// Usage: info_bench [game folder] [runs]
// The game folder holds data.dat.
#include "bench/bench_support.h"
#include "dialogs/dialog.h"
#include "dialogs/info_windows.h"
#include "dialogs/options.h"
#include "dialogs/statistics.h"
#include "game/board.h"
#include "gui/menu_model.h"
#include "gui/modal.h"
#include "table/cells.h"
#include "table/face.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Window {
    const char *name;
    void (*open)();
};
const Window WINDOWS[] = {{"Statistics", open_statistics}, {"Options", open_options},
                          {"Help", open_help},             {"Credits", open_credits},
                          {"About Tresselin", open_about}, {"About Author", open_about_author}};

void bench_depth(int depth, int runs)
{
    compose_screen(0);
    draw_cells();
    pointer_x = pointer_prev_x = mouse_pos_x = 20;
    pointer_y = pointer_prev_y = mouse_pos_y = 580;

    printf("%2d bpp: open + close, median of %d:", depth, runs);
    for (const Window &w : WINDOWS) {
        std::vector<double> t;
        for (int i = 0; i < runs; i++) {
            const BenchClock::time_point t0 = BenchClock::now();
            w.open();
            close_dialog_window();
            t.push_back(ms_since(t0));
        }
        printf(" %s %.3f ms (min %.3f),", w.name, median(t), *std::min_element(t.begin(), t.end()));
    }

    // The face: moves across the cell band, in batches so the clock's grain does not count.
    const FaceGeometry g = face_geometry();
    const int y = g.band_top + 20;
    const int batch = 1000;
    std::vector<double> stay, turn;
    for (int i = 0; i < runs; i++) {
        BenchClock::time_point t0 = BenchClock::now();
        for (int j = 0; j < batch; j++) {
            mouse_pos_x = 50 + j % 200;   // always left of the box: no drawing
            mouse_pos_y = y;
            update_face();
        }
        stay.push_back(ms_since(t0) / batch);
        t0 = BenchClock::now();
        for (int j = 0; j < batch; j++) {
            mouse_pos_x = j % 2 == 0 ? g.right_limit + 30 : g.left_limit - 30;
            mouse_pos_y = y;
            update_face();   // every move crosses: the face is drawn each time
        }
        turn.push_back(ms_since(t0) / batch);
    }
    printf("\n        face per pointer move: same side %.5f ms, turning %.4f ms\n", median(stay),
           median(turn));
}

} // namespace

int main(int argc, char **argv)
{
    const char *game_dir = argc > 1 ? argv[1] : GAME_DIR;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "info_bench: cannot start the library\n");
        return 1;
    }
    // Options writes config.txt as it closes: keep it out of the caller's folder.
    char dir[] = "/tmp/tresselin-info-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        fprintf(stderr, "info_bench: cannot make a temporary folder\n");
        return 1;
    }
    set_config_file("config.txt");
    fullscreen = 1;
    status_bar = 0;
    background = 0;
    mplayer = 0;
    ms_deal = 1;
    alrand_deal = 0;
    animation_speed = 20;
    for (int depth : {32, 8}) {
        if (!bench_start_library(depth, game_dir)) {
            fprintf(stderr, "info_bench: cannot set up %d bpp with %s/data.dat\n", depth,
                    game_dir);
            return 1;
        }
        bench_depth(depth, runs);
    }
    remove("config.txt");
    if (chdir("/") != 0 || rmdir(dir) != 0)
        fprintf(stderr, "info_bench: %s left behind\n", dir);
    return 0;
}
