// SPDX-License-Identifier: MIT
// bench/first_screen_bench.cpp -- what drawing the first screen costs: one compose_screen(0)
// plus draw_cells at 800x600 in 32 bits with the background picture on, headless (a memory
// bitmap stands in for the screen). Prints the median of many runs in milliseconds.
//
// Usage: first_screen_bench [game folder] [runs]
// The game folder holds data.dat and bg/ with the shipped picture.
#include "gui/menu_model.h"
#include "table/cells.h"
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
#include <jpgalleg.h>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    const char *game_dir = argc > 1 ? argv[1] : GAME_DIR;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "first_screen_bench: cannot start the library\n");
        return 1;
    }
    jpgalleg_init();
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    if (!screen || !create_work_bitmaps()) {
        fprintf(stderr, "first_screen_bench: cannot make the bitmaps\n");
        return 1;
    }
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s/data.dat", game_dir);
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    datafile = load_datafile(path);
    if (!datafile) {
        fprintf(stderr, "first_screen_bench: cannot load %s\n", path);
        return 1;
    }
    if (chdir(game_dir) != 0 || !getcwd(start_dir, sizeof start_dir)) {
        fprintf(stderr, "first_screen_bench: cannot enter %s\n", game_dir);
        return 1;
    }

    // The shipped layout: full screen with the bars, the picture on.
    color_class = 2;
    fullscreen = 1;
    status_bar = 0;
    background = 1;
    mplayer = 0;
    snprintf(bg, sizeof bg, "%s", "blue_angle_swirl.jpg");
    init_ui_colors();
    init_pointer();
    setup_menu_model();
    if (access("bg/blue_angle_swirl.jpg", R_OK) != 0) {
        fprintf(stderr, "first_screen_bench: %s/bg/blue_angle_swirl.jpg is missing\n", game_dir);
        return 1;
    }

    std::vector<double> ms;
    ms.reserve(runs);
    compose_screen(0);   // warm the caches once
    draw_cells();
    for (int i = 0; i < runs; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        compose_screen(0);
        draw_cells();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    printf("compose_screen(0) + draw_cells, 800x600x32, picture on: median %.3f ms "
           "(min %.3f, max %.3f, %d runs)\n",
           ms[ms.size() / 2], ms.front(), ms.back(), runs);
    return 0;
}
