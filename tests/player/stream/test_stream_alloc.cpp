// tests/player/stream/test_stream_alloc.cpp -- playing allocates nothing: every buffer the layer
// and the decoder library use exists from song_open on. Counted for the whole process, decoder
// library included, from the start of play to the end of the song.
#include <gtest/gtest.h>

#include <cerrno>

#include "alloc_counter.h"
#include "player/stream/song.h"
#include "stream_support.h"

TEST(SongAllocation, NothingIsAllocatedWhilePlaying)
{
    if (!system_driver) {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    }
    // Clean data, a damaged stretch (resynchronisation resets the decoder) and an ID3v1 tag (the
    // skip resets it too), across several block refills.
    Bytes file = read_file(mp3_path("cbr.mp3"));
    const Bytes damage = junk(2000, 17);
    std::copy(damage.begin(), damage.end(), file.begin() + 50000);
    Bytes tag(128, ' ');
    tag[0] = 'T';
    tag[1] = 'A';
    tag[2] = 'G';
    file.insert(file.end(), tag.begin(), tag.end());
    const std::string path = scratch_path("alloc.mp3");
    write_file(path, file);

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
    EXPECT_GT(stand_in.buffers, 10);
    EXPECT_EQ(allocations, 0);

    // The counter itself must see allocations, or the zero above proves nothing.
    alloc_counter_start();
    SongStream *other = song_open(path.c_str());
    EXPECT_GT(alloc_counter_stop(), 0);
    song_close(other);
    song_close(song);
}
