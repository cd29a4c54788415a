// SPDX-License-Identifier: MIT
// tests/player/stream/stream_harness.cpp -- the fuzz harness for the stream layer.
#include "stream_harness.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/stream/audio_seam.h"
#include "player/stream/mp3stream.h"
#include "player/stream/song.h"

namespace {

// The one stream object every sink_play returns; the sink never reads or writes its contents, it
// only hands its address back.
AUDIOSTREAM sink_stream;
unsigned char *sink_buffer = nullptr;
size_t sink_bytes = 0;
bool sink_stalls = false;
int sink_requests = 0;

// Aborts on any request that is not 16-bit with a positive length and rate. The buffer is len
// samples per channel, times channels, times two bytes: len 1024 in stereo gives 4096 bytes. The
// previous block is freed first, so a play after a stop within one run replaces it.
AUDIOSTREAM *sink_play(int len, int bits, int stereo, int freq, int, int)
{
    if (len <= 0 || bits != 16 || freq <= 0) {
        std::fprintf(stderr, "bad play request: len %d bits %d freq %d\n", len, bits, freq);
        std::abort();
    }
    std::free(sink_buffer);
    sink_bytes = static_cast<size_t>(len) * (stereo ? 2 : 1) * 2;
    sink_buffer = static_cast<unsigned char *>(std::malloc(sink_bytes));
    return &sink_stream;
}

// With stalls on, every third request since the run began returns null, as a sound library with no
// buffer free would.
void *sink_get(AUDIOSTREAM *)
{
    ++sink_requests;
    if (sink_stalls && sink_requests % 3 == 0)
        return nullptr;
    return sink_buffer;
}

void sink_free(AUDIOSTREAM *) {}

void sink_stop(AUDIOSTREAM *)
{
    std::free(sink_buffer);
    sink_buffer = nullptr;
    sink_bytes = 0;
}

void sink_adjust(AUDIOSTREAM *, int, int, int, int) {}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// Called after create and after every poll. While audio is open, the cursor stays within two
// halves plus an ID3v1 tag, and the sink's block must hold exactly frames_per_audio_buffer frames
// of frame_pcm_bytes each.
void check_stream(const Mp3Stream *s)
{
    check(s->selector == 1 || s->selector == -1, "selector");
    check(s->cursor >= 0, "cursor below zero");
    check(s->last_len >= -1 && s->last_len <= s->half_len, "last_len");
    check(s->drain_count >= 0 && s->drain_count <= 2, "drain_count");
    check(s->frames_decoded >= 0, "frames_decoded");
    if (s->audio) {
        check(s->cursor <= 2 * s->half_len + MP3_ID3V1_BYTES, "cursor past the window");
        check(static_cast<size_t>(s->frames_per_audio_buffer) * s->frame_pcm_bytes == sink_bytes,
              "buffer size");
    }
}

}   // namespace

// Byte 0 picks the block size from its low three bits, byte 1 the audio buffer size, byte 2 the
// flags, and byte 3 drives the seeks and the passes at which events happen. Under four bytes,
// nothing is created.
StreamRunSummary run_stream_input(const uint8_t *data, size_t size)
{
    StreamRunSummary summary{false, MP3_POLL_NOT_PLAYING, 0, -1};
    if (size < 4)
        return summary;
    const uint8_t blocks = data[0], buffer = data[1], flags = data[2], when = data[3];
    data += 4;
    size -= 4;
    static const int BLOCK_SIZES[] = {SONG_BLOCK_SIZE, 4096, 1024, 417, 100, 8192, 16384, 2000};
    const int block = BLOCK_SIZES[blocks & 7];
    const int first = static_cast<int>(std::min<size_t>(size, block));
    // True only when all the input fits in the first block with room to spare. With block 1024 and
    // 600 bytes, last is true; with exactly 1024 bytes it is false, and the next refill hands back
    // 0 bytes.
    const bool last = static_cast<size_t>(first) == size && first < block;
    Mp3Stream *s = mp3stream_create(data, first, last);
    if (!s)
        return summary;
    summary.created = true;
    check_stream(s);
    // Clamped to 2^30 so the size fits an int.
    const int file_size = static_cast<int>(std::min<size_t>(size, 1 << 30));
    (void)mp3stream_get_length_secs(s, file_size);
    (void)mp3stream_seek_msecs(s, when * 997, file_size);
    (void)mp3stream_seek_secs(s, when, file_size);
    // The product wraps within one hour of milliseconds: when 255 gives 26705895 % 3600000 =
    // 1505895 ms.
    const int seek = mp3stream_seek_msecs(s, (when * 104729) % 3600000, file_size);
    check(seek >= -1, "seek offset");
    summary.seek_offset = seek;

    // Restored after destroy, so the sink never outlives the run.
    const AudioSeam saved = audio_seam;
    audio_seam = AudioSeam{sink_play, sink_get,  sink_free, sink_stop, sink_adjust,
                           nullptr,   nullptr,   nullptr,   nullptr,   nullptr};
    sink_stalls = flags & 2;
    sink_requests = 0;

    // Values under 128 use the player's size; from 128 up, steps of 512 bytes: 128 gives 512, 255
    // gives 65536.
    const int buffer_bytes = buffer < 128 ? SONG_AUDIO_BYTES : (buffer - 127) * 512;
    if (mp3stream_play(s, buffer_bytes, 255, 128) == 0) {
        size_t pos = static_cast<size_t>(first);
        for (int pass = 0; pass < 3000; ++pass) {
            unsigned char *half = mp3stream_get_buffer(s);
            const bool refills_stop = (flags & 1) && pass > (when & 15);
            if (half && !refills_stop) {
                // Once pos reaches size, n is 0. A full block is handed back as -1, a short one by
                // its length.
                const size_t n = std::min<size_t>(static_cast<size_t>(block), size - pos);
                memcpy(half, data + pos, n);
                pos += n;
                mp3stream_free_buffer(s,
                                      n == static_cast<size_t>(block) ? -1 : static_cast<int>(n));
            }
            // Hands back a length the stream never offered, whether or not a buffer was taken this
            // pass.
            if ((flags & 4) && pass == 3)
                mp3stream_free_buffer(s, (when & 1) ? 1 << 20 : -7);
            if ((flags & 8) && pass == (when & 7))
                mp3stream_set_position_bytes(s, seek);
            // Bit 64 without bit 128 (so inputs saved before this existed replay as they did): a
            // seek that drops the buffered data, and reading on from the probing seek's offset.
            if ((flags & 0xC0) == 0x40 && pass == (when & 7) + 1) {
                mp3stream_restart_data(s);
                pos = static_cast<size_t>(std::clamp(seek, 0, static_cast<int>(size)));
            }
            if ((flags & 16) && pass == 5) {
                mp3stream_stop(s);
                check(mp3stream_poll(s) == MP3_POLL_NOT_PLAYING, "poll after stop");
                if (mp3stream_play(s, buffer_bytes, 100, 30) != 0)
                    break;
            }
            if ((flags & 32) && pass == 6)
                mp3stream_adjust(s, 300, -4, 1000);
            const int r = mp3stream_poll(s);
            summary.last_result = r;
            check(r >= MP3_POLL_UNDERRUN && r <= MP3_POLL_FINISHED, "poll result");
            check_stream(s);
            check((r == MP3_POLL_OK) == mp3stream_is_playing(s), "playing after the poll result");
            (void)mp3stream_get_position_secs(s);
            // Any result but OK ends the run; otherwise 3000 passes bound it.
            if (r != MP3_POLL_OK)
                break;
        }
    }
    // Read before destroy frees the stream.
    summary.frames_decoded = s->frames_decoded;
    mp3stream_destroy(s);
    audio_seam = saved;
    return summary;
}
