// SPDX-License-Identifier: MIT
// The stream's watch: what another thread can ask, from the voice's position alone, to learn
// that the stream wants its next buffer. The real watch must agree with the library's own
// get_audio_stream_buffer in every state of an audio stream; the stream layer must publish the
// watch of the stream that plays and withdraw it the moment the sound stops, so a voice given
// back to the library is never asked about.
#include <gtest/gtest.h>

#include <allegro.h>

#include "player/stream/audio_seam.h"
#include "player/stream/mp3stream.h"
#include "player/stream/song.h"
#include "stream_support.h"
#include "support/headless.h"

namespace {

// Without a sound driver every voice is at -1, "not started", which is also where a stream
// stands between its first buffer and its voice starting: the halves are told apart by
// bufnum and active alone.
TEST(SoundWatch, TheRealWatchAgreesWithTheLibraryInEveryStateOfAStream)
{
    headless_library();
    constexpr int LEN = 100;
    SAMPLE *samp = create_sample(16, 1, 44100, LEN * 4 * 2);
    ASSERT_NE(samp, nullptr);
    for (int bufcount : {1, 2, 4})
        for (int active : {0, 1})
            for (int bufnum = 0; bufnum < 2 * bufcount; bufnum++) {
                AUDIOSTREAM s{};
                s.voice = 0;
                s.len = LEN;
                s.bufcount = bufcount;
                s.bufnum = bufnum;
                s.active = active;
                s.samp = samp;
                const AudioWatch w = allegro_audio_seam.watch(&s);
                const int pos = voice_get_position(s.voice);
                ASSERT_EQ(pos, -1) << "no driver: no voice plays";
                const bool due = w.due == AUDIO_DUE_NOW ||
                                 (w.due == AUDIO_DUE_FROM_SPLIT ? pos >= w.split : pos < w.split);
                const bool library_gives = get_audio_stream_buffer(&s) != nullptr;
                EXPECT_EQ(due, library_gives)
                    << "bufcount " << bufcount << ", active " << active << ", bufnum " << bufnum;
                EXPECT_EQ(w.voice, 0);
                if (w.due != AUDIO_DUE_NOW) {
                    EXPECT_EQ(w.split, LEN * bufcount) << "the halves meet after bufcount buffers";
                }
            }
    destroy_sample(samp);
}

// The stand-in says what to watch; its voice stands wherever the test puts it.
AudioWatch watch_says{7, 1000, AUDIO_DUE_FROM_SPLIT};
int voice_at = 0;
int asked_about = -1;
AudioWatch stand_in_watch(AUDIOSTREAM *) { return watch_says; }
int stand_in_position(int voice)
{
    asked_about = voice;
    return voice_at;
}

TEST(SoundWatch, ThePlayingStreamIsWatchedUntilItsSoundStops)
{
    StandInAudio audio;
    audio_seam.watch = stand_in_watch;
    audio_seam.position = stand_in_position;
    watch_says = {7, 1000, AUDIO_DUE_FROM_SPLIT};
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    EXPECT_EQ(mp3stream_sound_wanted(), -1) << "nothing plays yet";

    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    struct Case {
        AudioDue due;
        int at;
        int wanted;
    };
    const Case cases[] = {
        {AUDIO_DUE_FROM_SPLIT, 999, 0},   {AUDIO_DUE_FROM_SPLIT, 1000, 1},
        {AUDIO_DUE_BEFORE_SPLIT, 999, 1}, {AUDIO_DUE_BEFORE_SPLIT, 1000, 0},
        {AUDIO_DUE_BEFORE_SPLIT, -1, 1},  {AUDIO_DUE_NOW, 5000, 1},
    };
    for (const Case &c : cases) {
        watch_says.due = c.due;
        ASSERT_EQ(feeder.feed(), MP3_POLL_OK);   // each poll publishes what the stream waits for
        voice_at = c.at;
        EXPECT_EQ(mp3stream_sound_wanted(), c.wanted) << c.due << " at " << c.at;
        if (c.due != AUDIO_DUE_NOW) {
            EXPECT_EQ(asked_about, 7) << "the stream's own voice";
        }
    }

    asked_about = -1;
    mp3stream_stop(feeder.stream);
    EXPECT_EQ(mp3stream_sound_wanted(), -1) << "stopped: nothing to watch";
    EXPECT_EQ(asked_about, -1) << "the voice it had is not asked about";

    // A sound library that gives no watch: polling on a timer is all that is left.
    audio_seam.watch = nullptr;
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(mp3stream_sound_wanted(), -1);
    mp3stream_stop(feeder.stream);
}

}   // namespace
