// SPDX-License-Identifier: MIT
// player/transport.h -- play, pause, stop, seek, volume and pan, and the feed that keeps the
// loaded song playing.
//
// While a song plays, music_service (video/input.h) points at player_update, so every pass of
// the main loop and every animation frame feeds it; it is null while nothing plays, so an idle
// program is not woken for the music.
#pragma once

// Play means three things. Paused: the loaded song resumes where it stopped. Playing: the
// picked song, or else the next one (after the last, the first), replaces it. Stopped or never
// started: the picked song, or else the first, starts from its beginning. A song that cannot
// be opened any more is skipped; after a whole round in which none could, the player stops.
void player_play();
// Song i of the list starts from its beginning, whatever plays, pauses or stopped before: the
// desktop's next and previous keys. Nothing happens for an index outside the list.
void player_play_song(int i);
// Playing only: the song stays loaded where it is and feeding stops until play.
void player_pause();
// Playing only (a paused song is not stopped): the song is given up and the next play starts
// it again from 0:00.
void player_stop();
// The seek thumb was released offset pixels from the left end of its track, whose free length
// is free_length. The next feed carries the seek out; while paused it waits for play.
void player_seek(int offset, int free_length);
// The seek the thumb makes, to a time in the loaded song (the desktop's seeks come here too).
// False, nothing sought, when no song is loaded or the time is outside it.
bool player_seek_ms(long long target_ms);
// Where the loaded song is, in microseconds (0 when none is); a seek waiting for play counts.
long long player_position_us();
// Seeks made so far in the run, from the thumb or the desktop: the desktop is told of each.
int player_seek_count();
// A seek made from elsewhere than the thumb while paused: the time and the thumb show the place
// it waits at (the thumb's own seek leaves the thumb where it was let go).
void player_show_paused_seek();
void player_set_volume(int v);   // 0..255, heard at once while playing
void player_set_pan(int p);      // 0..255, 128 centre
// Once per pass while a song plays: feeds it, moves on to the next song when it has ended,
// and shows the elapsed time (and moves the seek thumb) once per second of music.
void player_update();
// Milliseconds until the song queued behind the one heard is heard and named, WAIT_NO_DEADLINE
// while none is queued: the loop wakes then, though the music needs no feeding.
long long player_ms_to_song_change();
// Songs were added: a song that ended while the list was empty is followed again.
void player_songs_arrived();
// True while the seek thumb is held: the music does not move it then.
bool seek_thumb_held();
