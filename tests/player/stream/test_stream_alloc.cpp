// SPDX-License-Identifier: MIT
// tests/player/stream/test_stream_alloc.cpp -- playing allocates nothing: every buffer the layer
// and the decoder library use exists from song_open on. Counted for the whole process, decoder
// library included, from the start of play to the end of the song.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "player/stream/song.h"
#include "stream_support.h"
#include "support/headless.h"

TEST(SongAllocation, NothingIsAllocatedWhilePlaying)
{
    // Packfiles want the library started. The shared start-up, so that whichever test
    // starts it, the ones after find the keyboard hooks the others rely on.
    headless_library();
    ASSERT_NE(system_driver, nullptr);
    // Clean data, a damaged stretch (resynchronisation resets the decoder) and an ID3v1 tag (the
    // skip resets it too), across several block refills.
    Bytes damaged = read_file(mp3_path("cbr.mp3"));
    const Bytes damage = junk(2000, 17);
    std::copy(damage.begin(), damage.end(), damaged.begin() + 50000);
    Bytes tag(128, ' ');
    tag[0] = 'T';
    tag[1] = 'A';
    tag[2] = 'G';
    damaged.insert(damaged.end(), tag.begin(), tag.end());
    // Frames switching between mono and stereo: the decoder announces a new format each time.
    const Bytes mono = read_file(mp3_path("switch_mono.mp3"));
    const Bytes stereo = read_file(mp3_path("switch_stereo.mp3"));
    const int frames = static_cast<int>(frame_offsets(mono).size());
    const Bytes switching = splice_frames({{&mono, 0, 30}, {&stereo, 30, 60}, {&mono, 60, frames}});

    struct Case {
        const char *name;
        const Bytes *file;
        const char *why;
    };
    const Case cases[] = {
        {"alloc_damaged.mp3", &damaged, "damage, resynchronisation and a tag"},
        {"alloc_switching.mp3", &switching, "channel-mode switches"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = scratch_path(c.name);
        write_file(path, *c.file);
        StandInAudio audio;
        SongStream *song = song_open(path.c_str());
        ASSERT_NE(song, nullptr);
        stand_in.record = false;   // recording would grow a vector; the stand-in must not allocate
        int seek = SONG_NO_SEEK;
        int result = MP3_POLL_OK;
        int passes = 0;

        // The sound library makes its stream (and the stand-in its buffer) when play starts; the
        // count begins once that is done.
        const int play = song_play(song, SONG_AUDIO_BYTES, 255, 128);
        alloc_counter_start();
        while (result == MP3_POLL_OK && passes < 10000) {
            result = song_feed(song, path.c_str(), &seek);
            ++passes;
        }
        song_stop(song);
        const long allocations = alloc_counter_stop();

        EXPECT_EQ(play, 0);
        EXPECT_EQ(result, MP3_POLL_FINISHED);
        EXPECT_GT(stand_in.buffers, 6);
        EXPECT_EQ(allocations, 0);

        // The counter itself must see allocations, or the zero above proves nothing.
        alloc_counter_start();
        SongStream *other = song_open(path.c_str());
        EXPECT_GT(alloc_counter_stop(), 0);
        song_close(other);
        song_close(song);
    }
}
