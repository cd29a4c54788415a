// SPDX-License-Identifier: MIT
// player/stream/song.cpp -- block reads, refills and the pending seek over Allegro packfiles.
#include "player/stream/song.h"

#include "platform/regular_packfile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unistd.h>

#include <allegro.h>

#include "platform/regular_file.h"
#include "player/stream/frame_count.h"
#include "player/stream/frame_header.h"

namespace {

// One block from the file into dest (room bytes): the byte count, 0 at the end or on an error.
int read_block(PACKFILE *file, unsigned char *dest, int room)
{
    if (!file)
        return 0;
    const long got = pack_fread(dest, room, file);
    return got > 0 ? static_cast<int>(got) : 0;
}

// Bytes of an ID3v2 tag (header, body and footer) at the start of a block, or 0 for none.
int id3v2_bytes(const unsigned char *h, int n)
{
    if (n < 10 || h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] == 0xff || h[4] == 0xff ||
        ((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0)
        return 0;
    const int body = h[6] << 21 | h[7] << 14 | h[8] << 7 | h[9];   // 7 bits a byte
    return 10 + body + ((h[5] & 0x10) != 0 ? 10 : 0);
}

// LAME's header for constant-bitrate files: "Info" where a Xing header says "Xing". Such a file
// is as long as its size says.
bool has_info_header(const unsigned char *block, int len, int first)
{
    FrameFacts f{};
    if (first < 0 || first > len - FRAME_HEADER_BYTES || !frame_header_parse(block + first, &f))
        return false;
    const int at = first + (!f.lsf ? (f.channels == 2 ? 36 : 21) : (f.channels == 2 ? 21 : 13));
    return at <= len - 4 && memcmp(block + at, "Info", 4) == 0;
}

// Without a Xing or Info header, neither the file size nor the first frame tells how many frames
// a variable-bitrate file holds: count them, so the length, the seek and the clock are right.
void count_song_frames(SongStream *song, const char *path, const unsigned char *block, int len)
{
    if (song->stream->xing || has_info_header(block, len, song->stream->first_frame))
        return;
    const int fd = open_regular(path);
    if (fd < 0)
        return;
    XingHeader table{};
    if (count_frames(fd, static_cast<int64_t>(song->data_start) + song->stream->first_frame, &table))
        mp3stream_set_frame_table(song->stream, table);
    close(fd);
}

}   // namespace

SongStream *song_open(const char *path)
{
    if (!path)
        return nullptr;
    SongStream *song = new (std::nothrow) SongStream{};
    if (!song)
        return nullptr;
    song->file = pack_fopen_regular(path);
    if (!song->file) {
        delete song;
        return nullptr;
    }
    // Static: 32 KB is too much for the stack of a handler deep in the GUI, and the layer runs on
    // one thread. The stream copies what it keeps.
    static unsigned char block[SONG_BLOCK_SIZE];
    int got = read_block(song->file, block, SONG_BLOCK_SIZE);
    // A tag is not music: stepped over whatever its size, every offset of the stream (length,
    // seek, clock) counts from the byte after it.
    const int tag = id3v2_bytes(block, got);
    if (tag > 0) {
        pack_fclose(song->file);
        song->file = pack_fopen_regular(path);
        got = song->file && pack_fseek(song->file, tag) == 0
                  ? read_block(song->file, block, SONG_BLOCK_SIZE)
                  : 0;
        song->data_start = tag;
    }
    if (got > 0)
        song->stream = mp3stream_create(block, got, got < SONG_BLOCK_SIZE);
    if (!song->stream) {
        if (song->file)
            pack_fclose(song->file);
        delete song;
        return nullptr;
    }
    count_song_frames(song, path, block, got);
    return song;
}

int song_play(SongStream *song, int buffer_bytes, int volume, int pan)
{
    return song ? mp3stream_play(song->stream, buffer_bytes, volume, pan) : -1;
}

void song_stop(SongStream *song)
{
    if (song)
        mp3stream_stop(song->stream);
}

int song_feed(SongStream *song, const char *path, int *pending_seek)
{
    if (!song)
        return MP3_POLL_NOT_PLAYING;
    // Asked before the seek, so a refill that was due is still made, from the new position.
    unsigned char *half = mp3stream_get_buffer(song->stream);

    if (pending_seek && *pending_seek != SONG_NO_SEEK) {
        // The offset counts from the music's first byte; the file goes on behind the tag.
        const int offset = std::max(0, *pending_seek);
        const long skip = static_cast<long>(song->data_start) + offset;
        mp3stream_set_position_bytes(song->stream, offset);
        if (song->file)
            pack_fclose(song->file);
        song->file = path ? pack_fopen_regular(path) : nullptr;
        // A file that vanished or cannot be advanced reads as ended.
        if (song->file && skip > 0 && pack_fseek(song->file, skip) != 0) {
            pack_fclose(song->file);
            song->file = nullptr;
        }
        *pending_seek = SONG_NO_SEEK;
        // What is buffered, as data and as sound, belongs to the old place: a player who let go
        // of the thumb hears the new one at once.
        mp3stream_restart_data(song->stream);
        mp3stream_restart_audio(song->stream);
        half = mp3stream_get_buffer(song->stream);
    }

    if (half) {
        const int room = std::min(SONG_BLOCK_SIZE, song->stream->half_len);
        const int got = read_block(song->file, half, room);
        mp3stream_free_buffer(song->stream, got == SONG_BLOCK_SIZE ? -1 : got);
    }
    return mp3stream_poll(song->stream);
}

void song_close(SongStream *song)
{
    if (!song)
        return;
    if (song->file)
        pack_fclose(song->file);
    mp3stream_destroy(song->stream);
    delete song;
}

SongLength song_probe_length(const char *path, int file_size)
{
    SongLength length{0, 0};
    SongStream *song = song_open(path);
    if (!song)
        return length;
    const int s = mp3stream_get_length_secs(song->stream, file_size - song->data_start);
    length.minutes = s / 60;
    length.seconds = s % 60;
    song_close(song);
    return length;
}
