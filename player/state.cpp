// SPDX-License-Identifier: MIT
// player/state.cpp -- see the header.
#include "player/state.h"

#include "video/input.h"

#include <cstring>

// Holds the single player state and puts it back to its start values; reset_player_state closes
// any loaded and following songs before it clears the list, the picks and the position.
PlayerState player_state;

void reset_player_state()
{
    PlayerState &p = player_state;
    // The loaded stream is unchained from its follower before either song is closed.
    if (p.song)
        mp3stream_chain(p.song->stream, nullptr);
    song_close(p.next_song);
    song_close(p.song);
    music_service = nullptr;   // nothing plays: the loop need not wake for the feed
    memset(p.entries, 0, sizeof p.entries);
    p.count = 0;
    p.selected = -1;
    p.current = -1;
    p.playing = false;
    p.need_new_song = true;
    p.song = nullptr;
    p.next_song = nullptr;
    p.next_index = -1;
    p.next_path[0] = '\0';
    p.next_tried = nullptr;
    p.queued_index = -1;
    p.queued_heard_at = 0;
    p.current_path[0] = '\0';
    p.song_size = 0;
    p.song_total_secs = 0;
    p.elapsed_minutes = p.elapsed_seconds = 0;
    p.previous_seconds = 0;
    p.pending_seek = SONG_NO_SEEK;
    p.volume = 255;
    p.pan = 128;
    // Lets player_load_settings_once read the settings and the playlist again.
    p.first_open = true;
}
