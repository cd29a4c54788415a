// SPDX-License-Identifier: MIT
// player/state.h -- what SONGBAY knows, apart from how it is drawn: the playlist and which song
// is loaded, selected or playing.
//
// Owns: player_state. The window (window.h) and the displays (displays.h) read it freely;
// only the playlist (playlist.h) and the transport (transport.h) change it, so the rows on
// the screen and the song in the speakers never disagree with it.
#pragma once

#include "platform/dos_fs.h"
#include "player/stream/song.h"

#include <cstdint>

constexpr int PLAYLIST_MAX = 400;            // songs in the list, and entries read from the file
constexpr int PLAYLIST_PATH_SIZE = 256;      // path field, terminator included
constexpr int PLAYLIST_NAME_SIZE = 44;       // name field, terminator included
constexpr int PLAYLIST_RECORD_BYTES = 316;   // one entry in playlist.als

// One song; also its exact record in playlist.als (integers little-endian).
struct PlaylistEntry {
    char path[PLAYLIST_PATH_SIZE];   // full path of the file; what is played
    char name[PLAYLIST_NAME_SIZE];   // file name as the browser listed it; what the list shows
    int32_t size;                    // file size in bytes when added; seeks are measured in it
    int32_t minutes;                 // length, whole minutes
    int32_t seconds;                 // length, remaining seconds 0..59
    int32_t mark;                    // 1 = marked for removal
};
static_assert(sizeof(PlaylistEntry) == PLAYLIST_RECORD_BYTES, "playlist.als records are 316 bytes");
static_assert(PLAYLIST_PATH_SIZE == PATH_SIZE, "a path that fits the program fits the record");

struct PlayerState {
    PlaylistEntry entries[PLAYLIST_MAX];
    int count;            // entries in use, from index 0
    int selected;         // song picked in the list, loaded at the next choice; -1 none
    int current;          // song heard (playing or paused); -1 none
    bool playing;         // a song is loaded and its audio runs; false while paused
    bool need_new_song;   // the next play must load a song (start, stop, song given up)
    SongStream *song;     // the loaded song, or none
    SongStream *next_song;              // the song to follow, opened before the loaded one runs
                                        //   out so it starts without a pause; or none
    int next_index;                     // its entry, while next_song is there
    char next_path[PLAYLIST_PATH_SIZE];  // its path: a changed list or pick gives it up
    const SongStream *next_tried;       // the loaded song a follower was looked for, once
    int queued_index;                   // the follower that took the sound over and is not heard
                                        //   yet: its entry, or -1. The song loaded is then the
                                        //   queued one, and everything that names the song
                                        //   (current, the rows, the details, the desktop) still
                                        //   names the one heard
    long long queued_heard_at;          // when its first sample reaches the speakers (steady ms)
    char current_path[PLAYLIST_PATH_SIZE];   // the loaded song's path: a seek reopens the file by it
    int song_size;                           // the heard song's size when added, for seek offsets
    int song_total_secs;                     // the heard song's length in seconds
    int elapsed_minutes, elapsed_seconds;    // the position last shown
    int previous_seconds;                    // elapsed_seconds before the latest update
    int pending_seek;                        // byte offset not yet carried out, or SONG_NO_SEEK
    int volume;                              // 0..255
    int pan;                                 // 0..255, 128 centre
    bool first_open;                         // settings and playlist not loaded yet in this run
};

extern PlayerState player_state;

// Back to the start values (empty list, nothing loaded, first opening still to come). Closes a
// loaded song. Start-up runs it once; tests run it before each case.
void reset_player_state();
