// SPDX-License-Identifier: MIT
// tests/player/stream/stream_harness.h -- arbitrary bytes through create, play, refills and polls.
//
// Shared by the fuzzer (fuzz/fuzz_stream.cpp) and the unit test that replays the inputs it once
// crashed on (tests/data/stream/). The first four bytes steer the caller's side: block size,
// audio buffer size, stalls, refills that stop, pause and resume, seeks (position only, or a
// restart of the data) and stray hand-backs; the rest is the file. The sound library is a sink
// whose buffers are heap blocks of exactly the size asked for, so any write past them is caught
// by AddressSanitizer. Broken invariants abort.
#pragma once

#include <cstddef>
#include <cstdint>

// What became of one input, for tests that replay it.
struct StreamRunSummary {
    bool created;         // mp3stream_create accepted the first block
    int last_result;      // the last poll result, or MP3_POLL_NOT_PLAYING if never polled
    int frames_decoded;   // at the end
    int seek_offset;      // the harness's probing seek
};

StreamRunSummary run_stream_input(const uint8_t *data, size_t size);
