// SPDX-License-Identifier: MIT
// player/playlist.cpp -- see the header.
#include "player/playlist.h"

#include "gui/text_fit.h"
#include "player/displays.h"
#include "player/state.h"
#include "player/transport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

bool playlist_add_file(const char *folder, const char *name, int size)
{
    PlayerState &p = player_state;
    if (p.count >= PLAYLIST_MAX || !folder || !name || size < 0)
        return false;
    PlaylistEntry e{};
    if (!join_path(e.path, sizeof e.path, folder, name))
        return false;
    copy_whole_chars(e.name, sizeof e.name, name);
    e.size = size;
    const SongLength len = song_probe_length(e.path, size);
    if (len.minutes <= 0 && len.seconds <= 0)
        return false;   // not an MP3 we can open, or shorter than one second
    e.minutes = len.minutes;
    e.seconds = len.seconds;
    e.mark = 0;
    p.entries[p.count++] = e;
    player_songs_arrived();
    return true;
}

bool add_song_from_browser(const char *folder, const char *name)
{
    char path[PATH_SIZE];
    FileStamp stamp;
    if (!folder || !name || !join_path(path, sizeof path, folder, name) ||
        !file_stamp(path, stamp))
        return false;
    if (stamp.size > INT32_MAX) {
        // The list keeps sizes in 31 bits, and seeks are measured in them: a size cut to fit
        // would seek to the wrong place, so the song is refused, and the player told why.
        printf("SONGBAY: \"%s\" is 2 GB or larger, not added\n", path);
        fflush(stdout);
        return false;
    }
    return playlist_add_file(folder, name, static_cast<int>(stamp.size));
}

void player_select(int i)
{
    PlayerState &p = player_state;
    if (i < 0 || i >= p.count)
        return;
    const bool was_marked = p.entries[i].mark == 1;
    p.entries[i].mark = 0;
    if (i == p.selected) {
        player_play();   // the second press on the picked song plays it
        return;
    }
    if (i != p.current) {
        const int old = p.selected;
        p.selected = i;
        if (old >= 0 && old < p.count)
            player_paint_row(old, row_style(old));
        player_paint_row(i, ROW_SELECTED);
    } else if (was_marked) {
        player_paint_row(i, ROW_PLAYING);   // the mark is gone: the playing song shows again
    }
}

void player_toggle_mark(int i)
{
    PlayerState &p = player_state;
    if (i < 0 || i >= p.count)
        return;
    PlaylistEntry &e = p.entries[i];
    if (e.mark == 0) {
        e.mark = 1;
        if (i == p.selected)
            p.selected = -1;
        player_paint_row(i, ROW_MARKED);   // even the playing song: the mark must show
    } else {
        e.mark = 0;
        player_paint_row(i, i == p.current ? ROW_PLAYING : ROW_ORDINARY);
    }
}

void player_remove()
{
    PlayerState &p = player_state;
    if (p.count == 0)
        return;
    int removed = 0;
    for (int i = 0; i < p.count; i++)
        removed += p.entries[i].mark == 1;
    if (removed == 0 && p.selected >= 0 && p.selected < p.count) {
        // Nothing marked but a song picked: the player means that one. Emptying the list here
        // would throw away every song, with no way back.
        p.entries[p.selected].mark = 1;
        removed = 1;
    }
    if (removed == 0) {
        // Nothing marked or picked: the whole list goes. A song that plays finishes, and
        // nothing follows.
        p.count = 0;
        p.selected = -1;
        p.current = -1;
        player_clear_list();
        return;
    }
    int r = 0;
    for (int i = 0; i < p.count; i++) {
        if (p.entries[i].mark == 1) {
            r++;
            if (p.current == i)
                p.current = -1;   // it plays on; when it ends, the next choice takes over
            if (p.selected == i)
                p.selected = -1;
        } else if (r > 0) {
            p.entries[i - r] = p.entries[i];
            if (p.current == i)
                p.current = i - r;
            if (p.selected == i)
                p.selected = i - r;
        }
    }
    memset(&p.entries[p.count - r], 0, sizeof(PlaylistEntry) * static_cast<size_t>(r));
    p.count -= r;
    if (p.count < LIST_ROWS + list_scroll)
        list_scroll = p.count - LIST_ROWS;
    if (p.count <= LIST_ROWS)
        list_scroll = 0;
    playlist_size_thumb();
    playlist_draw(list_scroll, LIST_CLEAR_FIRST);
}
