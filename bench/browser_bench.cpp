// SPDX-License-Identifier: MIT
// bench/browser_bench.cpp -- what the file browser costs, headless (a memory bitmap stands in
// for the screen), on a folder of 400 MP3 files and 200 sub-folders made for the run:
//   - opening the browser in music mode: the window, the drive probe, the folder search and
//     both lists painted with their scroll bars;
//   - one step of a thumb drag: the track strip and the rows repainted and put on the screen.
// Prints medians in milliseconds at 32 bits per pixel. Targets: opening under 15 ms, a drag
// step under 0.5 ms.
//
// Usage: browser_bench [game folder] [runs]
// The game folder holds data.dat.
#include "bench/bench_support.h"
#include "dialogs/browser.h"
#include "dialogs/dialog.h"
#include "dialogs/list_view.h"
#include "gui/menu_model.h"
#include "gui/modal.h"
#include "gui/regions.h"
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
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 400 files and 200 folders: what the tables hold.
std::string make_folder()
{
    const char *base = getenv("TMPDIR");
    std::string dir = std::string(base && base[0] ? base : "/tmp") + "/tresselin-bench-XXXXXX";
    if (!mkdtemp(&dir[0]))
        return "";
    for (int i = 0; i < MAX_FILE_ENTRIES; i++)
        std::ofstream(dir + "/track " + std::to_string(1000 + i) + ".mp3") << "x";
    for (int i = 0; i < MAX_FOLDER_ENTRIES; i++)
        std::filesystem::create_directory(dir + "/album " + std::to_string(1000 + i));
    return dir;
}

}   // namespace

int main(int argc, char **argv)
{
    const char *game_dir = argc > 1 ? argv[1] : GAME_DIR;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "browser_bench: cannot start the library\n");
        return 1;
    }
    fullscreen = 1;
    background = 0;
    if (!bench_start_library(32, game_dir)) {
        fprintf(stderr, "browser_bench: cannot set up 32 bpp with %s/data.dat\n", game_dir);
        return 1;
    }
    compose_screen(0);
    current_dir(start_dir, sizeof start_dir);
    const std::string folder = make_folder();
    if (folder.empty()) {
        fprintf(stderr, "browser_bench: cannot make the test folder\n");
        return 1;
    }

    std::vector<double> opening;
    for (int i = 0; i < runs; i++) {
        snprintf(music_dir, sizeof music_dir, "%s", folder.c_str());
        player_window_open = 0;
        raise_browser_request(BROWSER_MUSIC);
        const auto t0 = BenchClock::now();
        open_browser();
        opening.push_back(ms_since(t0));
        if (i + 1 < runs)
            close_dialog_window();
    }
    const bool full = file_count == MAX_FILE_ENTRIES && folder_count == MAX_FOLDER_ENTRIES;

    // The file thumb held and moved 4 pixels a step, down the whole track and back up.
    std::vector<double> drag;
    Region &thumb = regions[file_thumb];
    thumb.pressed = 1;
    for (int lap = 0; lap < std::max(1, runs / 20); lap++)
        for (int dir : {4, -4})
            for (int step = 0; step < (file_track_bottom - file_track_top) / 4; step++) {
                mouse_dy = dir;
                const auto t0 = BenchClock::now();
                drag_thumbs();
                drag.push_back(ms_since(t0));
            }
    thumb.pressed = 0;
    close_dialog_window();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    printf("32 bpp, %s: opening the browser %.3f ms (median of %zu), thumb-drag step %.4f ms "
           "(median of %zu)\n",
           full ? "400 files and 200 folders" : "TABLES NOT FULL", median(opening), opening.size(),
           median(drag), drag.size());
    return full ? 0 : 1;
}
