// SPDX-License-Identifier: MIT
// bench/display_bench.cpp -- what showing the canvas enlarged costs, headless (a memory bitmap of
// the enlarged size stands in for the screen, so the window system's own copy is not counted):
//   - one animation frame's drawing (a card sliding across the table, with the pointer);
//   - a full redraw: compose_screen, which draws the whole canvas and copies it to the screen;
// at factors 1, 2 and 3, for 32 and 8 bits per pixel. Prints medians in milliseconds.
//
// Usage: display_bench [game folder] [runs]
#include "bench/bench_support.h"
#include "game/board.h"
#include "gui/menu_model.h"
#include "gui/regions.h"
#include "table/animation.h"
#include "table/board_view.h"
#include "table/render.h"
#include "table/screen.h"
#include "table/start.h"
#include "video/config.h"
#include "video/display.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The screen enlarged by factor, as a window would be, with the game's drawing on it.
bool start_library(int depth, int factor, const char *game_dir)
{
    release_display();
    return bench_make_screen(depth, 800 * factor, 600 * factor) &&
           set_display(800, 600, factor) && bench_load_game(game_dir);
}

void bench(int depth, int factor, int runs)
{
    std::vector<double> full;
    for (int i = 0; i < runs; i++) {
        const BenchClock::time_point t0 = BenchClock::now();
        compose_screen(1);
        full.push_back(std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count());
    }
    compose_screen(0);
    special_deal = 1;   // no statistics file from the benchmark
    reset_game();
    special_deal = 0;
    deal_ms(1);
    lay_out_deal();
    animation = 1;
    animation_speed = 20;
    pointer_x = pointer_prev_x = 400;   // the pointer is drawn into every frame
    pointer_y = pointer_prev_y = 300;
    std::vector<double> frame;
    const int card = card_region(board[1][6]);
    const int x0 = regions[card].x, y0 = regions[card].y;
    for (int i = 0; i < std::max(4, runs / 5); i++) {
        const bool out = i % 2 == 0;
        animate_card(card, out ? 700 : x0, out ? 480 : y0);
        if (last_slide.frames > 0)
            frame.push_back(last_slide.draw_us / 1000.0 / last_slide.frames);
    }
    printf("%2d bpp x%d: animation frame %.4f ms, full redraw %.3f ms\n", depth, factor,
           median(frame), median(full));
}

}   // namespace

int main(int argc, char **argv)
{
    const char *game_dir = argc > 1 ? argv[1] : GAME_DIR;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "display_bench: cannot start the library\n");
        return 1;
    }
    fullscreen = 0;
    status_bar = 0;
    background = 0;
    mplayer = 0;
    for (int depth : {32, 8})
        for (int factor : {1, 2, 3}) {
            if (!start_library(depth, factor, game_dir)) {
                fprintf(stderr, "display_bench: cannot set up %d bpp x%d\n", depth, factor);
                return 1;
            }
            bench(depth, factor, runs);
        }
    return 0;
}
