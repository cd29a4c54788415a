// player/stream/song.cpp -- block reads, refills and the pending seek over Allegro packfiles.
#include "player/stream/song.h"

#include "platform/regular_packfile.h"

#include <algorithm>
#include <new>

#include <allegro.h>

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
    // A tag of pictures can fill the first block and more, and the stream starts only on
    // music: step over a tag that leaves the block without a few frames.
    const int tag = id3v2_bytes(block, got);
    if (tag > 0 && tag + 4096 > got) {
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
        const int offset = std::max(0, *pending_seek);
        mp3stream_set_position_bytes(song->stream, offset);
        if (song->file)
            pack_fclose(song->file);
        song->file = path ? pack_fopen_regular(path) : nullptr;
        // A file that vanished or cannot be advanced reads as ended: what is buffered plays out.
        if (song->file && offset > 0 && pack_fseek(song->file, offset) != 0) {
            pack_fclose(song->file);
            song->file = nullptr;
        }
        *pending_seek = SONG_NO_SEEK;
        // Once the final block is in, the stream asks for nothing more, and the data it holds
        // would play on to the end as if no seek had been made. Drop it and read on from here.
        if (song->stream->last_len != -1) {
            mp3stream_restart_data(song->stream);
            half = mp3stream_get_buffer(song->stream);
        }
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
