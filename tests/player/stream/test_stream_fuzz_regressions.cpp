// SPDX-License-Identifier: MIT
// tests/player/stream/test_stream_fuzz_regressions.cpp -- inputs the fuzzer (tools/fuzz_stream.sh)
// broke the stream layer with, before the guards each one names were in place, replayed through
// the same harness. Under the sanitizer build a stray read or write fails the run; everywhere the
// outcome must be the clean one below.
#include <gtest/gtest.h>

#include <string>

#include "player/stream/mp3stream.h"
#include "stream_harness.h"
#include "stream_support.h"

TEST(Mp3FuzzRegression, CrashInputsNowEndCleanly)
{
    struct Case {
        const char *file;
        bool created;
        int result;
        int seek_low, seek_high;   // where the harness's probing seek must land
        const char *why;
    };
    const Case cases[] = {
        // The probing seek asks for (steering byte 3 x 104,729 ms) mod one hour: 18 minutes and
        // more for every input below, far past the end of songs of a few frames, so -1, except
        // where a table of contents claims a longer song: there it stays inside the file.
        {"format_change.bin", true, MP3_POLL_FINISHED, -1, -1,
         "a frame of another version or channel count mid-stream wrote its bigger PCM past the "
         "audio buffer (steered to a buffer of one stereo frame: every stream plays in stereo)"},
        {"refill_count_past_half.bin", true, MP3_POLL_FINISHED, -1, -1,
         "a hand-back claiming more bytes than a half holds made the window reach past both "
         "buffers"},
        {"xing_cut_short.bin", true, MP3_POLL_NOT_PLAYING, -1, -1,
         "Xing fields announced past the end of the block were read from beyond it (its steering "
         "asks "
         "for a buffer smaller than a frame, so it never plays)"},
        {"xing_toc_falling.bin", true, MP3_POLL_FINISHED, 0, 148 - 4,
         "a falling table of contents gave a seek offset before the start of the file"},
        {"tag_at_window_end.bin", true, MP3_POLL_FINISHED, -1, -1,
         "\"T\" or \"TA\" in the last bytes of the window was compared as \"TAG\" past its end"},
    };
    for (const Case &c : cases) {
        const Bytes input = read_file(std::string(TEST_DATA_DIR) + "/stream/" + c.file);
        ASSERT_FALSE(input.empty()) << c.file;
        const StreamRunSummary r = run_stream_input(input.data(), input.size());
        EXPECT_EQ(r.created, c.created) << c.file << ": " << c.why;
        EXPECT_EQ(r.last_result, c.result) << c.file << ": " << c.why;
        EXPECT_GE(r.seek_offset, c.seek_low) << c.file << ": " << c.why;
        EXPECT_LE(r.seek_offset, c.seek_high) << c.file << ": " << c.why;
    }
}
