// SPDX-License-Identifier: MIT
// bench/game_bench.cpp -- what the game engine's drawing and target search cost, headless
// (a memory bitmap stands in for the screen):
//   - one animation frame's drawing and periodic update, without the pacing wait that makes a
//     frame last at least FRAME_MIN_MS;
//   - lay_out_deal: the 52 cards of a deal drawn one by one with their regions;
//   - compute_targets on a busy board (a twelve-card run, empty cells and cascades).
// Prints medians in milliseconds for 32 and 8 bits per pixel.
//
// Usage: game_bench [game folder] [runs]
// The game folder holds data.dat.
#include "bench/bench_support.h"
#include "app/main_loop.h"
#include "game/board.h"
#include "gui/menu_model.h"
#include "gui/regions.h"
#include "table/animation.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/moves.h"
#include "table/render.h"
#include "table/screen.h"
#include "table/start.h"
#include "table/win.h"
#include "video/config.h"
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
#include <unistd.h>
#include <vector>

namespace {

int code_of(const std::string &name)
{
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "CDHS";
    const char *r = strchr(ranks, name[0]);
    const char *s = strchr(suits, name[1]);
    return static_cast<int>(r - ranks) * 4 + static_cast<int>(s - suits);
}

// A played position: a long run on cascade 1, two empty cascades, two empty free cells.
void build_busy_board()
{
    compose_screen(0);
    special_deal = 1;   // no statistics file from the benchmark
    reset_game();
    special_deal = 0;
    const char *columns[8] = {"KS QH JC TD 9S 8H 7C 6D 5S 4H 3C 2D",
                              "KD QC JH TS 9D",
                              "KH QS JD TC 9H 8S",
                              "",
                              "KC QD JS TH 9C 8D 7S",
                              "",
                              "6H 5C 4D 3S",
                              "7H 6S 5D 4C 3H"};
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
    for (int k : {0, 2}) {
        const int code = code_of(k == 0 ? "2S" : "2H");
        cells[k].code = code;
        Region r = {};
        r.kind = CARD_KIND;
        r.code = code;
        r.w = CARD_W;
        r.h = CARD_H;
        r.x = cells[k].x + 1;
        r.y = r.hit_top = cells[k].y + 1;
        r.enabled = 2;
        add_hover_entry(add_region(r));
    }
    redraw_board();
    selected_region = card_region(code_of("2D"));
    selection_active = 1;
}

void bench_depth(int depth, int runs)
{
    // lay_out_deal, after the bare table and the deal (not timed).
    std::vector<double> layout;
    for (int i = 0; i < runs; i++) {
        compose_screen(0);
        special_deal = 1;
        reset_game();
        special_deal = 0;
        deal_ms(i + 1);
        const BenchClock::time_point t0 = BenchClock::now();
        lay_out_deal();
        layout.push_back(ms_since(t0));
    }

    // Animation frames: slides of the exposed card of cascade 1 to the far corner and back.
    animation = 1;
    animation_speed = 20;
    pointer_x = pointer_prev_x = 400;   // the pointer is drawn into every frame
    pointer_y = pointer_prev_y = 300;
    std::vector<double> frame;
    const int card = card_region(board[1][6]);
    const int x0 = regions[card].x, y0 = regions[card].y;
    const int slides = std::max(4, runs / 20);
    for (int i = 0; i < slides; i++) {
        const bool out = i % 2 == 0;
        animate_card(card, out ? 700 : x0, out ? 480 : y0);
        if (last_slide.frames > 0)
            frame.push_back(last_slide.draw_us / 1000.0 / last_slide.frames);
    }

    // compute_targets on the busy board, in batches so the clock's grain does not count.
    build_busy_board();
    std::vector<double> targets;
    const int batch = 1000;
    for (int i = 0; i < runs; i++) {
        const BenchClock::time_point t0 = BenchClock::now();
        for (int j = 0; j < batch; j++)
            compute_targets();
        targets.push_back(ms_since(t0) / batch);
    }

    printf("%2d bpp: animation frame drawing %.4f ms (median of %zu slides of %d frames), "
           "lay_out_deal %.3f ms, compute_targets %.4f ms (%d targets, capacity %d)\n",
           depth, median(frame), frame.size(), last_slide.frames, median(layout), median(targets),
           target_region_count, move_capacity);
}

}   // namespace

int main(int argc, char **argv)
{
    const char *game_dir = argc > 1 ? argv[1] : GAME_DIR;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "game_bench: cannot start the library\n");
        return 1;
    }
    fullscreen = 1;
    status_bar = 0;
    background = 0;
    mplayer = 0;
    ms_deal = 1;
    alrand_deal = 0;
    for (int depth : {32, 8}) {
        if (!bench_start_library(depth, game_dir)) {
            fprintf(stderr, "game_bench: cannot set up %d bpp with %s/data.dat\n", depth, game_dir);
            return 1;
        }
        bench_depth(depth, runs);
    }
    return 0;
}
