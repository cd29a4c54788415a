// player/transport.cpp -- see the header.
#include "player/transport.h"

#include "player/canvas.h"
#include "player/displays.h"
#include "player/state.h"
#include "video/input.h"

#include <algorithm>
#include <cstdio>

namespace {

// Songs in a row that broke off undecodable before their first second. When every song of
// the list has done so, going round again would only repeat the failures.
int dud_songs = 0;

void feed_music(bool on) { music_service = on ? player_update : nullptr; }

// Loads song i and starts its audio; false when it cannot be opened or heard (it was deleted
// or damaged after it was added, or the sound library gives no stream).
bool start_song(int i)
{
    PlayerState &p = player_state;
    const PlaylistEntry &e = p.entries[i];
    SongStream *s = e.path[0] ? song_open(e.path) : nullptr;
    if (s && song_play(s, SONG_AUDIO_BYTES, p.volume, p.pan) != 0) {
        song_close(s);
        s = nullptr;
    }
    if (!s) {
        printf("SONGBAY: cannot play \"%s\", skipped\n", e.path);
        fflush(stdout);
        return false;
    }
    p.song = s;
    p.current = i;
    p.selected = -1;
    p.song_total_secs = e.minutes * 60 + e.seconds;
    p.song_size = e.size;
    snprintf(p.current_path, sizeof p.current_path, "%s", e.path);
    p.pending_seek = SONG_NO_SEEK;   // a seek asked for the song before must not move this one
    p.need_new_song = false;
    p.elapsed_minutes = p.elapsed_seconds = p.previous_seconds = 0;
    player_show_details();
    player_paint_row(i, ROW_PLAYING);
    player_show_time();
    if (!seek_thumb_held())
        player_follow_seek();
    return true;
}

// Back to the state of a fresh start: nothing loaded, 0:00, no details.
void go_idle()
{
    PlayerState &p = player_state;
    song_close(p.song);
    p.song = nullptr;
    p.playing = false;
    p.need_new_song = true;
    const int old = p.current;
    p.current = -1;
    if (old >= 0)
        player_paint_row(old, row_style(old));
    p.elapsed_minutes = p.elapsed_seconds = 0;
    player_clear_details();
    player_show_time();
    player_clear_seek();
    feed_music(false);
}

}   // namespace

bool seek_thumb_held() { return pressed_box == BOX_SEEK; }

void player_play()
{
    PlayerState &p = player_state;
    if (p.count == 0)
        return;
    if (p.playing) {
        song_close(p.song);
        p.song = nullptr;
        p.need_new_song = true;
        if (p.current >= 0)
            player_paint_row(p.current, p.entries[p.current].mark == 1 ? ROW_MARKED : ROW_ORDINARY);
    }
    if (p.need_new_song) {
        if (p.current != -1 && p.selected == -1) {
            p.selected = p.current + 1;
            if (p.selected >= p.count)
                p.selected = -1;
        }
        if (p.selected < 0 || p.selected >= p.count)
            p.selected = 0;
        const int first = p.selected;
        bool started = false;
        for (int k = 0; k < p.count && !started; k++)
            started = start_song((first + k) % p.count);
        if (!started) {
            printf("SONGBAY: no song of the list can be played; stopped\n");
            fflush(stdout);
            p.selected = -1;
            go_idle();
            if (first < p.count)
                player_paint_row(first, row_style(first));
            return;
        }
    } else if (!p.song || song_play(p.song, SONG_AUDIO_BYTES, p.volume, p.pan) != 0) {
        go_idle();   // the paused song cannot be heard again
        return;
    }
    p.playing = true;
    feed_music(true);
}

void player_pause()
{
    PlayerState &p = player_state;
    if (!p.playing)
        return;
    p.playing = false;
    song_stop(p.song);
    feed_music(false);
}

void player_stop()
{
    PlayerState &p = player_state;
    if (!p.playing)
        return;
    player_clear_details();
    p.playing = false;
    p.need_new_song = true;
    p.elapsed_minutes = p.elapsed_seconds = 0;
    player_show_time();
    const int old_selected = p.selected;
    p.selected = p.current;
    p.current = -1;
    if (old_selected >= 0 && old_selected != p.selected && old_selected < p.count)
        player_paint_row(old_selected, row_style(old_selected));
    if (p.selected >= 0)
        player_paint_row(p.selected, ROW_SELECTED);
    player_clear_seek();
    song_close(p.song);
    p.song = nullptr;
    feed_music(false);
}

void player_seek(int offset, int free_length)
{
    PlayerState &p = player_state;
    if (!p.song || free_length <= 0)
        return;
    const long long target = static_cast<long long>(offset) * p.song_total_secs / free_length;
    const int at = mp3stream_seek_secs(p.song->stream, static_cast<int>(target), p.song_size);
    if (at != -1)
        p.pending_seek = at;   // 0 too: back to the first byte
}

void player_set_volume(int v)
{
    PlayerState &p = player_state;
    p.volume = std::clamp(v, 0, 255);
    if (p.playing && p.song)
        mp3stream_adjust(p.song->stream, p.volume, p.pan, 1000);
}

void player_set_pan(int v)
{
    PlayerState &p = player_state;
    p.pan = std::clamp(v, 0, 255);
    if (p.playing && p.song)
        mp3stream_adjust(p.song->stream, p.volume, p.pan, 1000);
}

void player_update()
{
    PlayerState &p = player_state;
    if (!p.playing || !p.song)
        return;
    const int r = song_feed(p.song, p.current_path, &p.pending_seek);
    if (r == MP3_POLL_NOT_PLAYING || r == MP3_POLL_CORRUPT) {
        const bool dud = r == MP3_POLL_CORRUPT && mp3stream_get_position_secs(p.song->stream) == 0;
        dud_songs = dud ? dud_songs + 1 : 0;
        if (p.count == 0) {
            // Nothing follows. The loop need not wake for this song any more; songs added
            // later start the feed again, and the next update starts the first of them.
            feed_music(false);
            return;
        }
        if (dud_songs >= p.count) {
            printf("SONGBAY: no song of the list can be decoded; stopped\n");
            fflush(stdout);
            dud_songs = 0;
            go_idle();
            return;
        }
        player_play();
        if (!p.playing || !p.song)
            return;
    }
    p.previous_seconds = p.elapsed_seconds;
    const int s = mp3stream_get_position_secs(p.song->stream);
    if (s > 0)
        dud_songs = 0;
    p.elapsed_minutes = s / 60;
    p.elapsed_seconds = s % 60;
    if (p.elapsed_seconds != p.previous_seconds) {
        player_show_time();
        if (!seek_thumb_held())
            player_follow_seek();
    }
}

void player_songs_arrived()
{
    if (player_state.playing)
        feed_music(true);
}
