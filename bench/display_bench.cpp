// SPDX-License-Identifier: MIT
// bench/display_bench.cpp -- what showing the canvas enlarged costs, headless (a memory bitmap of
// the enlarged size stands in for the screen, so the window system's own copy is not counted):
//   - one animation frame (a card sliding across the table, with the pointer);
//   - a full redraw: compose_screen, which draws the whole canvas and copies it to the screen;
// at factors 1, 2 and 3, and between them: 1.62 (the window scale 0 opens on 1920x1080) and
// 1.8 (full screen on 1920x1080), for 32 bits per pixel, 16 between whole factors, and 8 (which
// keeps to whole factors: 1.8 shows at 1). Prints medians in milliseconds of processor time
// of the drawing thread, and beside the frame's, the drawing's share of it as the animation
// itself clocks it.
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
#include <ctime>
#include <vector>

namespace {

double cpu_ms()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The screen of a window whose canvas shows at w x h, with the game's drawing on it.
bool start_library(int depth, int w, int h, const char *game_dir)
{
    release_display();
    if (!bench_make_screen(depth, w, h))
        return false;
    const Size view = fit_canvas({w, h}, 800, 600, !smooth_scaling());
    return set_display(800, 600, view.w, view.h) && bench_load_game(game_dir);
}

void bench(int depth, int w, int h, int runs)
{
    std::vector<double> full;
    for (int i = 0; i < runs; i++) {
        const double t0 = cpu_ms();
        compose_screen(1);
        full.push_back(cpu_ms() - t0);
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
    std::vector<double> frame, drawing;
    const int card = card_region(board[1][6]);
    const int x0 = regions[card].x, y0 = regions[card].y;
    for (int i = 0; i < std::max(4, runs / 5); i++) {
        const bool out = i % 2 == 0;
        const double t0 = cpu_ms();
        animate_card(card, out ? 700 : x0, out ? 480 : y0);
        if (last_slide.frames > 0) {
            frame.push_back((cpu_ms() - t0) / last_slide.frames);
            drawing.push_back(last_slide.draw_us / 1000.0 / last_slide.frames);
        }
    }
    printf("%2d bpp, screen %4dx%-4d (canvas at %4dx%-4d, x%.2f): animation frame %.4f ms "
           "(its drawing %.4f ms), full redraw %.3f ms\n",
           depth, w, h, view_w, view_h, view_w / 800.0, median(frame), median(drawing),
           median(full));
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
    struct Setup {
        int depth, w, h;
    };
    const Setup setups[] = {
        {32, 800, 600},  {32, 1600, 1200}, {32, 2400, 1800}, {32, 1296, 972}, {32, 1440, 1080},
        {16, 1296, 972}, {16, 1440, 1080}, {8, 800, 600},    {8, 1600, 1200}, {8, 2400, 1800},
        {8, 1440, 1080},
    };
    for (const Setup &s : setups) {
        if (!start_library(s.depth, s.w, s.h, game_dir)) {
            fprintf(stderr, "display_bench: cannot set up %d bpp %dx%d\n", s.depth, s.w, s.h);
            return 1;
        }
        bench(s.depth, s.w, s.h, runs);
    }
    return 0;
}
