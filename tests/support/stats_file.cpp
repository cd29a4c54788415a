// SPDX-License-Identifier: MIT
// tests/support/stats_file.cpp -- see the header.
#include "support/stats_file.h"

#include <allegro.h>

#include "support/card_pictures.h"

Stats read_stats(const GameRun &run)
{
    game_cards();   // the library must be up for packfiles
    Stats s;
    PACKFILE *f = pack_fopen((run.folder() + "/statistics.fyl").c_str(), "rp");
    if (!f)
        return s;
    s.finished = pack_igetl(f);
    s.wins = pack_igetl(f);
    s.losses = pack_igetl(f);
    pack_fclose(f);
    return s;
}
