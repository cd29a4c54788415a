// SPDX-License-Identifier: MIT
// player/stream/song.h -- the song now loaded: its open file and the Mp3Stream fed from it.
//
// This level implements the read and refill protocol: the file is read in SONG_BLOCK_SIZE blocks,
// one per main-loop pass at most and only when a half of the stream's data has been used up, and
// a seek is carried out by reopening the file at the new offset. The player (player.h) owns the
// SongStream it gets from song_open and the pending seek it passes to song_feed.
#pragma once

#include "player/stream/mp3stream.h"

struct PACKFILE;

constexpr int SONG_BLOCK_SIZE = 32768;    // bytes read per block; also the size of each data half
constexpr int SONG_AUDIO_BYTES = 65536;   // PCM bytes asked for per audio buffer
constexpr int SONG_NO_SEEK = -1;          // pending seek: empty

struct SongStream {
    PACKFILE *file;      // open for reading, positioned after the data handed over so far
    Mp3Stream *stream;   // owned
    int data_start;      // bytes of the ID3v2 tag stepped over at the start, else 0
};

struct SongLength {
    int minutes;
    int seconds;
};

// Opens path and creates its stream from the first block; none when the file cannot be opened,
// is empty or holds no playable frame near its start.
SongStream *song_open(const char *path);
// mp3stream_play on the song's stream (0, or -1 when no audio could start).
int song_play(SongStream *song, int buffer_bytes, int volume, int pan);
void song_stop(SongStream *song);
// Once per main-loop pass while the song plays: refills the half that wants data, carries out a
// pending seek (pending_seek holds a byte offset, or SONG_NO_SEEK; it is emptied once done) and
// polls. Returns the poll result (MP3_POLL_*). A seek drops what was buffered before it, data and
// sound, so it is heard at once. Offsets count from the first byte after the ID3v2 tag.
int song_feed(SongStream *song, const char *path, int *pending_seek);
// Closes the file, destroys the stream and frees the song; none is allowed.
void song_close(SongStream *song);
// Length of the MP3 file at path (file_size bytes long), or 0:00 when it cannot be opened as one.
SongLength song_probe_length(const char *path, int file_size);
