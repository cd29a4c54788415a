// SPDX-License-Identifier: MIT
// player/transport.cpp -- see the header.
#include "player/transport.h"

#include "player/canvas.h"
#include "player/displays.h"
#include "player/state.h"
#include "player/stream/mp3stream.h"
#include "video/bg_manager.h"
#include "video/event_wait.h"
#include "video/input.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

// Songs in a row that broke off undecodable before their first second. When every song of
// the list has done so, going round again would only repeat the failures.
int dud_songs = 0;

// Paths of the songs already said on the console to be unplayable. The list goes round and
// round; a song that fails every round is said once in a run, not once a round.
std::set<std::string> reported_songs;

int seeks_done = 0;               // seeks carried out or waiting for play, since the start
long long seek_target_us = 0;     // where the latest seek goes

void feed_music(bool on)
{
    music_service = on ? player_update : nullptr;
    set_music_watch(on ? mp3stream_sound_wanted : nullptr);
    bg_manager_set_sound_progress(on ? mp3stream_sound_progress : nullptr);
}

// The follower opened ahead is given up: the loaded song no longer hands its sound on to it.
void drop_next_song()
{
    PlayerState &p = player_state;
    if (p.song)
        mp3stream_chain(p.song->stream, nullptr);
    song_close(p.next_song);
    p.next_song = nullptr;
    p.next_index = -1;
    p.next_tried = nullptr;
}

// The song play would choose next, as player_play chooses it: the picked one, else the one
// after the loaded song, else the first.
int following_song()
{
    const PlayerState &p = player_state;
    if (p.selected >= 0 && p.selected < p.count)
        return p.selected;
    if (p.current != -1 && p.current + 1 < p.count)
        return p.current + 1;
    return 0;
}

// Makes song i, whose SongStream s is open (and playing), the loaded one.
void install_song(int i, SongStream *s)
{
    PlayerState &p = player_state;
    const PlaylistEntry &e = p.entries[i];
    const int was_selected = p.selected;
    p.song = s;
    p.next_tried = nullptr;   // a new song may come back at an old one's address
    p.current = i;
    p.selected = -1;
    // A picked song that could not be opened was skipped for this one: it is picked no more.
    if (was_selected >= 0 && was_selected != i && was_selected < p.count)
        player_paint_row(was_selected, row_style(was_selected));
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
}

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
        if (reported_songs.emplace(e.path, strnlen(e.path, sizeof e.path)).second) {
            printf("SONGBAY: cannot play \"%s\", skipped\n", e.path);
            fflush(stdout);
        }
        return false;
    }
    install_song(i, s);
    return true;
}

// Once the loaded song's last block is read, its remaining sound lasts a few seconds at most:
// the song to follow is opened now, its first blocks read, and chained to it, so its first
// frames go into the very buffer in which the loaded song ends. Tried once per loaded song; a
// follower that cannot be opened, or cannot follow (another rate while the sound library tells
// no mixer rate), starts on its own as before. Not while a follower is queued and not heard
// yet: what follows is counted from the song heard.
void prepare_next_song()
{
    PlayerState &p = player_state;
    if (p.next_song && (p.next_index != following_song() || p.next_index >= p.count ||
                        strcmp(p.entries[p.next_index].path, p.next_path) != 0))
        drop_next_song();   // the list or the pick changed since
    if (p.next_tried == p.song || p.count == 0 || p.song->stream->last_len == -1)
        return;
    p.next_tried = p.song;
    const int i = following_song();
    const PlaylistEntry &e = p.entries[i];
    SongStream *s = e.path[0] ? song_open(e.path) : nullptr;
    if (!s)
        return;
    int no_seek = SONG_NO_SEEK;
    song_feed(s, e.path, &no_seek);   // reads its second block; it does not play yet
    if (!mp3stream_chain(p.song->stream, s->stream)) {
        song_close(s);
        return;
    }
    p.next_song = s;
    p.next_index = i;
    snprintf(p.next_path, sizeof p.next_path, "%s", e.path);
}

// The queued song is heard now: it becomes the song the window and the desktop name, and
// the one next and previous count from. Looked up by its path, in case the list changed since
// it was queued; a song gone from the list plays on unnamed, as a removed song does.
void name_queued_song()
{
    PlayerState &p = player_state;
    int i = p.queued_index;
    p.queued_index = -1;
    if (p.current >= 0 && p.current < p.count)
        player_paint_row(p.current, p.entries[p.current].mark == 1 ? ROW_MARKED : ROW_ORDINARY);
    if (i >= p.count || strcmp(p.entries[i].path, p.current_path) != 0) {
        i = -1;
        for (int k = 0; k < p.count && i < 0; k++)
            if (strcmp(p.entries[k].path, p.current_path) == 0)
                i = k;
    }
    if (i >= 0) {
        install_song(i, p.song);
        return;
    }
    p.current = -1;
    p.song_total_secs = 0;
    p.elapsed_minutes = p.elapsed_seconds = p.previous_seconds = 0;
    player_clear_details();
    player_show_time();
}

// The loaded song has ended and its follower took over its sound: the follower is loaded and
// fed from now on, but what is queued of the song before still plays for a while (the audio
// stream's buffers and the sound device's). It is named when its first sample is heard, as
// the stream layer tells; where it cannot tell, at once.
void take_next_song()
{
    PlayerState &p = player_state;
    if (p.queued_index >= 0)
        name_queued_song();   // the one before lasted less than what is queued
    SongStream *next = p.next_song;
    const int i = p.next_index;
    p.next_song = nullptr;
    p.next_index = -1;
    p.next_tried = nullptr;
    song_close(p.song);
    p.song = next;
    snprintf(p.current_path, sizeof p.current_path, "%s", p.next_path);
    p.pending_seek = SONG_NO_SEEK;
    p.need_new_song = false;
    const int ms = next->stream->first_sound_ms;
    p.queued_index = i;
    p.queued_heard_at = wait_source.now_ms() + std::max(0, ms);
    if (ms <= 0)
        name_queued_song();
}

// Back to the state of a fresh start: nothing loaded, 0:00, no details.
void go_idle()
{
    PlayerState &p = player_state;
    p.queued_index = -1;
    drop_next_song();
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
        // A song queued and not heard yet is given up with the one heard: what follows is
        // counted from the song heard.
        p.queued_index = -1;
        drop_next_song();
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
    if (p.queued_index >= 0) {
        // The song heard has no more sound to resume: the queued one is named, and it starts
        // from its beginning, for all of its sound so far was still queued.
        name_queued_song();
        p.pending_seek = 0;
    }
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
    p.queued_index = -1;   // the song heard is the one stopped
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
    drop_next_song();
    song_close(p.song);
    p.song = nullptr;
    feed_music(false);
}

void player_seek(int offset, int free_length)
{
    PlayerState &p = player_state;
    // While a queued song is not heard yet, the thumb stands for the one heard, whose data has
    // all been played: there is nothing of it left to seek in.
    if (!p.song || free_length <= 0 || p.queued_index >= 0)
        return;
    // In milliseconds: counted in whole seconds, a thumb in the middle of an 18 s song (8.98 s)
    // would land at 8 s, nearly a second before where it stands.
    player_seek_ms(static_cast<long long>(offset) * p.song_total_secs * 1000 / free_length);
}

bool player_seek_ms(long long target_ms)
{
    PlayerState &p = player_state;
    // The desktop's seeks too: the song it names is the one heard, with nothing left to seek in.
    if (!p.song || target_ms < 0 || p.queued_index >= 0)
        return false;
    // Offsets count from the music's first byte: the tag in front of it is no part of the song.
    const int music_bytes = std::max(0, p.song_size - p.song->data_start);
    const int at = mp3stream_seek_msecs(
        p.song->stream, static_cast<int>(std::min<long long>(target_ms, INT_MAX)), music_bytes);
    if (at == -1)
        return false;
    p.pending_seek = at;   // 0 too: back to the first byte
    seek_target_us = target_ms * 1000;
    seeks_done++;
    // Carried out now rather than at the next pass's feed, which may be a sleep away: the
    // player hears the new place as soon as the sound below can give it.
    if (p.playing)
        player_update();
    return true;
}

long long player_position_us()
{
    const PlayerState &p = player_state;
    if (!p.song || p.need_new_song)
        return 0;
    // Paused, a seek waits for play; the song is already where it will resume.
    if (p.pending_seek != SONG_NO_SEEK)
        return seek_target_us;
    return mp3stream_get_position_us(p.song->stream);
}

int player_seek_count() { return seeks_done; }

void player_show_paused_seek()
{
    PlayerState &p = player_state;
    if (p.playing || !p.song || p.need_new_song)
        return;   // playing, the feed shows the new place as it plays it
    const long long secs = player_position_us() / 1000000;
    p.elapsed_minutes = static_cast<int>(secs / 60);
    p.elapsed_seconds = static_cast<int>(secs % 60);
    player_show_time();
    if (!seek_thumb_held())
        player_follow_seek();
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
    if (r == MP3_POLL_FINISHED && p.next_song && mp3stream_is_playing(p.next_song->stream))
        take_next_song();
    else if (p.playing && p.song && r == MP3_POLL_OK && p.queued_index < 0)
        prepare_next_song();
    if (p.queued_index >= 0 &&
        (wait_source.now_ms() >= p.queued_heard_at || r == MP3_POLL_NOT_PLAYING ||
         r == MP3_POLL_CORRUPT))
        name_queued_song();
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
    if (p.queued_index >= 0)
        return;   // the time shown is the heard song's, at its end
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

long long player_ms_to_song_change()
{
    const PlayerState &p = player_state;
    if (p.queued_index < 0 || !p.playing)
        return WAIT_NO_DEADLINE;
    return std::max(0LL, p.queued_heard_at - wait_source.now_ms());
}

void player_songs_arrived()
{
    if (player_state.playing)
        feed_music(true);
}

void player_play_song(int i)
{
    PlayerState &p = player_state;
    if (i < 0 || i >= p.count)
        return;
    if (!p.playing && !p.need_new_song) {
        // Paused: play would resume the paused song, so it is given up first.
        song_close(p.song);
        p.song = nullptr;
        p.need_new_song = true;
        const int old = p.current;
        p.current = -1;
        if (old >= 0 && old < p.count)
            player_paint_row(old, row_style(old));
    }
    const int old_selected = p.selected;
    p.selected = i;
    if (old_selected >= 0 && old_selected != i && old_selected < p.count)
        player_paint_row(old_selected, row_style(old_selected));
    player_play();   // playing or stopped, play now loads the picked song
}
