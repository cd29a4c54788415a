// tests/player/stream/test_song.cpp -- the song level: open, probe, the feed with its refills and
// pending seek, and the layer over the real Allegro audio stream.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "player/stream/song.h"
#include "stream_support.h"

namespace {

constexpr size_t SAMPLES_PER_STEREO_FRAME = 2304;

class SongTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packfiles want the library started; other tests in this process may have done it.
        if (!system_driver) {
            ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        }
    }
};

int play_out(SongStream *song, const std::string &path, int *seek, int max_passes = 100000)
{
    for (int i = 0; i < max_passes; ++i) {
        const int r = song_feed(song, path.c_str(), seek);
        if (r != MP3_POLL_OK)
            return r;
    }
    return MP3_POLL_OK;
}

}  // namespace

TEST_F(SongTest, OpenNeedsAPlayableFile)
{
    write_file(scratch_path("empty.mp3"), {});
    write_file(scratch_path("noise.mp3"), junk(50000, 21));
    struct Case { std::string path; bool opens; const char *why; };
    const Case cases[] = {
        {scratch_path("missing.mp3"), false, "no such file"},
        {scratch_path("empty.mp3"), false, "empty"},
        {scratch_path("noise.mp3"), false, "no frame"},
        {mp3_path("cbr.mp3"), true, "several blocks"},
        {mp3_path("small.mp3"), true, "one final block"},
    };
    for (const Case &c : cases) {
        SongStream *song = song_open(c.path.c_str());
        EXPECT_EQ(song != nullptr, c.opens) << c.why;
        song_close(song);
    }
    SongStream *big = song_open(mp3_path("cbr.mp3").c_str());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->stream->half_len, SONG_BLOCK_SIZE);
    EXPECT_EQ(big->stream->last_len, -1);
    song_close(big);
    SongStream *small = song_open(mp3_path("small.mp3").c_str());
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->stream->last_len, static_cast<int>(read_file(mp3_path("small.mp3")).size()));
    EXPECT_EQ(small->stream->half_len, small->stream->last_len);
    song_close(small);
    song_close(nullptr);
}

TEST_F(SongTest, ProbeLength)
{
    Bytes xing = read_file(mp3_path("cbr.mp3"));
    memcpy(xing.data() + 36, "Xing", 4);
    xing[44] = 0;
    xing[45] = 0;
    xing[46] = 0x27;   // 10000 frames
    xing[47] = 0x10;
    write_file(scratch_path("xing10000.mp3"), xing);

    struct Case { std::string path; int size; int minutes, seconds; const char *why; };
    const Case cases[] = {
        {mp3_path("cbr.mp3"), 96965, 0, 6, "232 frames by the file size"},
        {mp3_path("cbr.mp3"), 417 * 10000, 4, 20, "10000 frames by the file size"},
        {mp3_path("vbr.mp3"), 167453, 0, 13, "537 frames from the Xing count"},
        {scratch_path("xing10000.mp3"), 96965, 4, 20, "Xing count, whatever the size"},
        {scratch_path("missing.mp3"), 1000, 0, 0, "cannot be opened"},
        {scratch_path("noise.mp3"), 50000, 0, 0, "not MP3"},
    };
    write_file(scratch_path("noise.mp3"), junk(50000, 21));
    for (const Case &c : cases) {
        const SongLength len = song_probe_length(c.path.c_str(), c.size);
        EXPECT_EQ(len.minutes, c.minutes) << c.why;
        EXPECT_EQ(len.seconds, c.seconds) << c.why;
    }
}

TEST_F(SongTest, FeedPlaysTheWholeFile)
{
    const char *files[] = {"cbr.mp3", "vbr.mp3", "small.mp3"};
    for (const char *name : files) {
        SCOPED_TRACE(name);
        StandInAudio audio;
        const std::string path = mp3_path(name);
        SongStream *song = song_open(path.c_str());
        ASSERT_NE(song, nullptr);
        ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
        int seek = SONG_NO_SEEK;
        EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
        EXPECT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_NOT_PLAYING);
        const Bytes file = read_file(path);
        const Pcm reference = reference_decode(file);
        ASSERT_GE(stand_in.recorded.size(), reference.size());
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), stand_in.recorded.begin()));
        song_close(song);
    }
}

TEST_F(SongTest, PauseAndResume)
{
    StandInAudio audio;
    const std::string path = mp3_path("cbr.mp3");
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    int seek = SONG_NO_SEEK;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    song_stop(song);
    EXPECT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_NOT_PLAYING);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
    const Pcm reference = reference_decode(read_file(path));
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), stand_in.recorded.begin()));
    song_close(song);
    EXPECT_EQ(song_feed(nullptr, path.c_str(), &seek), MP3_POLL_NOT_PLAYING);
    EXPECT_EQ(song_play(nullptr, SONG_AUDIO_BYTES, 255, 128), -1);
}

TEST_F(SongTest, PendingSeekSetsPositionAndIsEmptied)
{
    StandInAudio audio;
    const std::string path = mp3_path("cbr.mp3");
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    int seek = SONG_NO_SEEK;
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    seek = mp3stream_seek_secs(song->stream, 4, 96965);
    ASSERT_EQ(seek, 153 * 417);
    stand_in.give_buffers = false;   // so the poll adds no frames of its own
    EXPECT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    EXPECT_EQ(seek, SONG_NO_SEEK);
    EXPECT_EQ(song->stream->frames_decoded, 153) << "offset / frame_bytes";
    EXPECT_EQ(mp3stream_get_position_secs(song->stream), 3);
    song_close(song);
}

// Up to two halves of old data play out first; where they meet the data read from the new
// position, the frame cut at the seam decodes from the wrong bytes, the decoder resynchronises
// with a reset, and the frames behind it lack their bit reservoir for a moment.
TEST_F(SongTest, SeekPlaysOnFromTheNewPosition)
{
    StandInAudio audio;
    const std::string path = mp3_path("cbr.mp3");
    const Bytes file = read_file(path);
    const std::vector<int> offsets = frame_offsets(file);
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    int seek = SONG_NO_SEEK;
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    const int before = song->stream->frames_decoded;
    seek = 20 * 417;   // frame 20 by the frame size: mid-frame in the file, which pads some frames
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    const int after_set = song->stream->frames_decoded - 14;
    EXPECT_EQ(after_set, 20);
    EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
    const int played = before + (song->stream->frames_decoded - after_set);

    // Frames wholly inside the two halves read before the seek came out as they were.
    int old_frames = 0;
    while (offsets[old_frames] + 418 <= 2 * SONG_BLOCK_SIZE)
        ++old_frames;
    const Pcm reference = reference_decode(file);
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + old_frames * SAMPLES_PER_STEREO_FRAME,
                           stand_in.recorded.begin()));
    // From the end backwards, frames equal the clean decode up to a few after the seam.
    const int ref_frames = static_cast<int>(reference.size() / SAMPLES_PER_STEREO_FRAME);
    int equal = 0;
    while (equal < played - old_frames) {
        const size_t got = (played - 1 - equal) * SAMPLES_PER_STEREO_FRAME;
        const size_t want = (ref_frames - 1 - equal) * SAMPLES_PER_STEREO_FRAME;
        if (!std::equal(reference.begin() + want, reference.begin() + want + SAMPLES_PER_STEREO_FRAME,
                        stand_in.recorded.begin() + got))
            break;
        ++equal;
    }
    const int differing = played - old_frames - equal;
    const int resumed_at = ref_frames - equal - (differing - 1);   // first new frame's index, roughly
    std::printf("[ seek ] %d old frames, then %d differing frame(s) at the seam, then %d exact frames "
                "(new data resumed near frame %d)\n", old_frames, differing, equal, resumed_at);
    EXPECT_LE(differing, 4) << "the seam frame, two without reservoir, one transient";
    EXPECT_GE(equal, ref_frames - 25) << "the rest of the song from near frame 20";
    song_close(song);
}

TEST_F(SongTest, SeekToAVanishedFileEndsAfterBufferedData)
{
    StandInAudio audio;
    const std::string path = scratch_path("vanishing.mp3");
    write_file(path, read_file(mp3_path("cbr.mp3")));
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    int seek = SONG_NO_SEEK;
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    std::remove(path.c_str());
    seek = 0;
    EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
    EXPECT_EQ(song->file, nullptr);
    song_close(song);
}

TEST_F(SongTest, RealAllegroStreamGetsUnsignedSamples)
{
    // Installed once and left for the library's own shutdown: other tests may use it too.
    static const int sound = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    ASSERT_EQ(sound, 0);
    const std::string path = mp3_path("cbr.mp3");
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    AUDIOSTREAM *audio = song->stream->audio;
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->len, 16128);
    int seek = SONG_NO_SEEK;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    // Without a sound card the library asks once for every buffer of its sample, then waits.
    const int frames = song->stream->frames_decoded;
    ASSERT_GT(frames, 0);
    EXPECT_EQ(frames % 14, 0);
    const Pcm reference = reference_decode(read_file(path));
    const uint16_t *data = static_cast<const uint16_t *>(audio->samp->data);
    size_t wrong = 0;
    for (size_t i = 0; i < frames * SAMPLES_PER_STEREO_FRAME; ++i)
        wrong += static_cast<int16_t>(data[i] ^ 0x8000u) != reference[i];
    EXPECT_EQ(wrong, 0u);
    song_close(song);
}
