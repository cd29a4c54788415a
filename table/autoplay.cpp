// SPDX-License-Identifier: MIT
// table/autoplay.cpp -- the automatic play after every move: safe cards go home by themselves.
#include "table/moves.h"

#include "gui/regions.h"

void play_to_home()
{
    int again = 1;
    while (again == 1) {
        again = 0;
        for (int pos = 1; pos < hover_count; pos++) {
            const int r = hover_list[pos];
            if (regions[r].kind != CARD_KIND)
                continue;
            const int t = auto_home_target(regions[r].code);
            if (t != 0) {
                move_card(MOVE_INTO_CELL, t, regions[r].code);
                compute_targets();
                again = 1;
            }
        }
    }
}
