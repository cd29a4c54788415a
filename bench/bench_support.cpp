// SPDX-License-Identifier: MIT
// bench/bench_support.cpp -- see the header.
#include "bench/bench_support.h"

#include "gui/menu_model.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <allegro.h>
#include <cstdio>

double ms_since(BenchClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count();
}

// v is taken by value, so sorting leaves the caller's vector alone; with an even count this
// returns the upper of the two middle values, for example index 2 of 4.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool bench_make_screen(int depth, int w, int h)
{
    set_color_depth(depth);
    if (depth == 8)
        set_palette(default_palette);
    // color_class is 1 at 8 bits and 2 at any other depth.
    color_class = depth == 8 ? 1 : 2;
    if (screen)
        destroy_bitmap(screen);
    screen = create_bitmap(w, h);
    // The work bitmaps are destroyed and made again only after the new screen exists.
    destroy_work_bitmaps();
    return screen && create_work_bitmaps();
}

bool bench_load_game(const char *game_dir)
{
    // Unloading first lets the game be loaded again after a change of depth.
    unload_resources();
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s/data.dat", game_dir);
    // The conversion is set before loading so the datafile's bitmaps take the current depth.
    set_color_conversion(COLORCONV_TOTAL | COLORCONV_KEEP_TRANS);
    datafile = load_datafile(path);
    if (!datafile)
        return false;
    init_ui_colors();
    init_pointer();
    setup_menu_model();
    return true;
}

bool bench_start_library(int depth, const char *game_dir)
{
    // If the screen cannot be made, the game is not loaded.
    return bench_make_screen(depth, 800, 600) && bench_load_game(game_dir);
}
