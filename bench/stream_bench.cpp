// SPDX-License-Identifier: MIT
// bench/stream_bench.cpp -- CPU cost of playing an MP3 through the song level, and the heap
// allocations made while it plays. The sound library is replaced by a sink that wants a buffer on
// every pass and throws it away, so the figure is the layer's own work: block reads, frame search,
// decoding and the sample conversion.
//
// Usage: stream_bench FILE.mp3 [REPEATS]. Prints the best CPU time of REPEATS plays in seconds.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "player/stream/audio_seam.h"
#include "player/stream/song.h"
#include "tests/player/stream/alloc_counter.h"

namespace {

AUDIOSTREAM sink_stream;
std::vector<unsigned char> sink_buffer;
long sink_buffers = 0;

AUDIOSTREAM *sink_play(int len, int, int stereo, int, int, int)
{
    sink_buffer.assign(static_cast<size_t>(len) * (stereo ? 2 : 1) * 2, 0);
    return &sink_stream;
}
void *sink_get(AUDIOSTREAM *) { return sink_buffer.data(); }
void sink_free(AUDIOSTREAM *) { ++sink_buffers; }
void sink_stop(AUDIOSTREAM *) {}
void sink_adjust(AUDIOSTREAM *, int, int, int, int) {}

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.mp3 [REPEATS]\n", argv[0]);
        return 2;
    }
    const char *path = argv[1];
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 2;
    audio_seam = AudioSeam{sink_play, sink_get,  sink_free, sink_stop, sink_adjust,
                           nullptr,   nullptr,   nullptr,   nullptr,   nullptr};

    double best = 1e9;
    long allocations = -1;
    int frames = 0;
    for (int r = 0; r < repeats; ++r) {
        const double start = cpu_seconds();
        SongStream *song = song_open(path);
        if (!song || song_play(song, SONG_AUDIO_BYTES, 255, 128) != 0) {
            std::fprintf(stderr, "cannot play %s\n", path);
            return 1;
        }
        alloc_counter_start();
        int seek = SONG_NO_SEEK;
        int result = MP3_POLL_OK;
        while (result == MP3_POLL_OK)
            result = song_feed(song, path, &seek);
        const long seen = alloc_counter_stop();
        allocations = std::max(allocations, seen);
        frames = song->stream->frames_decoded;
        song_close(song);
        const double spent = cpu_seconds() - start;
        best = std::min(best, spent);
        if (result != MP3_POLL_FINISHED) {
            std::fprintf(stderr, "ended with %d\n", result);
            return 1;
        }
    }
    std::printf("layer_cpu_seconds %.4f\nframes %d\nallocations_while_playing %ld\n", best, frames,
                allocations);
    return 0;
}
