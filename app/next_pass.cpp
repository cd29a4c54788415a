// SPDX-License-Identifier: MIT
// app/next_pass.cpp -- see the header.
#include "app/next_pass.h"

#include "gui/modal.h"
#include "player/transport.h"
#include "table/screen.h"
#include "video/config.h"
#include "video/event_wait.h"
#include "video/input.h"

#include <allegro.h>

namespace {

// Work the next pass must do whatever the time: an edge to show, a key to read, a request to
// serve.
bool pass_due_now()
{
    return left_pressed || left_released || press_waiting() || right_pressed || right_released ||
           hover_refresh == 1 || quit_requested == 1 || dialog_pending == 1 ||
           player_open_request == 1 || browser_request == 1 || background_apply_request == 1 ||
           game_request.pending == 1 || keypressed() ||
           tip_state == 1;   // the tip leaves in the pass after the pointer left the clock
}

long long sooner(long long a, long long b)
{
    if (a == WAIT_NO_DEADLINE)
        return b;
    if (b == WAIT_NO_DEADLINE)
        return a;
    return a < b ? a : b;
}

}   // namespace

long long ms_to_music_feed()
{
    const int wanted = music_watch();
    return wanted > 0 ? 0 : wanted == 0 ? WAIT_NO_DEADLINE : MUSIC_FEED_MS;
}

long long ms_to_next_pass()
{
    if (pass_due_now())
        return 0;
    long long ms = WAIT_NO_DEADLINE;
    if (music_service) {
        ms = sooner(ms, ms_to_music_feed());
        ms = sooner(ms, player_ms_to_song_change());   // the next song is heard: name it
    }
    if (bars_on()) {
        const long long wall = wait_source.wall_ms();
        ms = sooner(ms, ms_to_wall_multiple(wall, 60000) + CLOCK_TURN_MARGIN_MS);
        if (tip_state == 0)   // the tip shows the seconds
            ms = sooner(ms, ms_to_wall_multiple(wall, 1000) + CLOCK_TURN_MARGIN_MS);
    }
    return ms;
}
