// SPDX-License-Identifier: MIT
// tests/player/stream/test_song.cpp -- the song level: open, probe, the feed with its refills and
// pending seek, and the layer over the real Allegro audio stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "player/stream/song.h"
#include "stream_support.h"
#include "support/headless.h"

namespace {

constexpr size_t SAMPLES_PER_STEREO_FRAME = 2304;

class SongTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packfiles want the library started. The shared start-up, so that whichever test
        // starts it, the ones after find the keyboard hooks the others rely on.
        headless_library();
        ASSERT_NE(system_driver, nullptr);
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

// Where the sound after a seek came from, told by its content alone: each frame recorded after
// the seek is looked up among the frames of a plain libmpg123 decode of the whole file, which the
// layer's frames equal bit for bit once the decoder has its bit reservoir back. Silent frames could
// be anywhere and are not looked up. The song was played from its start, so old data still
// playing out is recorded frame n = reference frame n (silent or not); the first frame found
// anywhere else is the new place, less the frames just before it that matched nothing (the frame
// cut at the seam, the ones decoded without their reservoir), which came from the new place too.
struct Landing {
    int frame = -1;          // reference frame the sound after the seek starts at, or -1
    bool plays_on = false;   // from there on every frame follows in order to the song's last
    size_t at = 0;           // recorded frame where that sound starts
};

Landing find_landing(const Pcm &recorded, size_t from_frame, const Pcm &reference)
{
    const size_t per = SAMPLES_PER_STEREO_FRAME;
    const auto key = [per](const int16_t *p) {
        return std::string(reinterpret_cast<const char *>(p), per * 2);
    };
    const auto silent = [per](const int16_t *p) {
        return std::all_of(p, p + per, [](int16_t v) { return v == 0; });
    };
    const auto same = [per](const int16_t *a, const int16_t *b) {
        return std::equal(a, a + per, b);
    };
    const size_t ref_frames = reference.size() / per;
    std::unordered_map<std::string, int> where;
    for (size_t k = 0; k < ref_frames; ++k) {
        const int16_t *p = reference.data() + k * per;
        if (silent(p))
            continue;
        const auto [it, fresh] = where.emplace(key(p), static_cast<int>(k));
        if (!fresh)
            it->second = -1;   // two frames alike tell nothing
    }
    Landing landing;
    const size_t got_frames = recorded.size() / per;
    int unmatched = 0;
    for (size_t r = from_frame; r < got_frames; ++r) {
        const int16_t *p = recorded.data() + r * per;
        if (r < ref_frames && same(p, reference.data() + r * per)) {   // old data playing out
            unmatched = 0;
            continue;
        }
        const auto it = silent(p) ? where.end() : where.find(key(p));
        const int k = it == where.end() ? -1 : it->second;
        if (k < 0) {
            ++unmatched;
            continue;
        }
        landing.frame = k - unmatched;
        landing.at = r - static_cast<size_t>(unmatched);
        size_t n = 0;
        while (r + n < got_frames && k + n < ref_frames &&
               same(recorded.data() + (r + n) * per, reference.data() + (k + n) * per))
            ++n;
        landing.plays_on = k + n == ref_frames;
        return landing;
    }
    return landing;
}

double frame_secs(int frames) { return frames * 1152 / 44100.0; }

// The plain decode of a file, made once per file: several cases seek in the same one.
const Pcm &reference_of(const std::string &path)
{
    static std::unordered_map<std::string, Pcm> made;
    const auto it = made.find(path);
    if (it != made.end())
        return it->second;
    return made[path] = reference_decode(read_file(path));
}

}   // namespace

TEST_F(SongTest, OpenNeedsAPlayableFile)
{
    write_file(scratch_path("empty.mp3"), {});
    write_file(scratch_path("noise.mp3"), junk(50000, 21));
    struct Case {
        std::string path;
        bool opens;
        const char *why;
    };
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

    struct Case {
        std::string path;
        int size;
        int minutes, seconds;
        const char *why;
    };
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

// A tag is no part of the song, and a VBR file without a Xing header is as long as its frames,
// not as its size over its first frame says. Lengths are those sox made, within a second.
TEST_F(SongTest, ProbeLengthCountsMusicOnly)
{
    const std::string tagged = scratch_path("tagged_150k.mp3");
    write_file(tagged, behind_id3v2(150 * 1024, read_file(mp3_path("seek_cbr.mp3"))));
    const std::string tagged_vbr = scratch_path("tagged_100k_noxing.mp3");
    write_file(tagged_vbr, behind_id3v2(100 * 1024, read_file(mp3_path("vbr_noxing.mp3"))));
    struct Case { std::string path; double secs; const char *why; };
    const Case cases[] = {
        {mp3_path("seek_cbr.mp3"), 30, "CBR, no tag"},
        {tagged, 30, "CBR behind a 150 KB tag"},
        {mp3_path("vbr_noxing.mp3"), 30, "VBR without Xing"},
        {mp3_path("vbr_noxing_silent_start.mp3"), 30, "VBR without Xing, a silent first second"},
        {tagged_vbr, 30, "VBR without Xing behind a 100 KB tag"},
    };
    for (const Case &c : cases) {
        const int size = static_cast<int>(read_file(c.path).size());
        const SongLength len = song_probe_length(c.path.c_str(), size);
        EXPECT_NEAR(len.minutes * 60 + len.seconds, c.secs, 1.0) << c.why;
    }
}

// Counting reads headers only: a 10 MB file is counted well within the time of one main-loop
// pass. Several songs joined make it (the count stops at nothing but the end).
TEST_F(SongTest, CountingALargeFileIsQuick)
{
    const Bytes one = read_file(mp3_path("vbr_noxing.mp3"));
    Bytes big;
    while (big.size() < 10u * 1024 * 1024)
        big.insert(big.end(), one.begin(), one.end());
    const std::string path = scratch_path("big_noxing.mp3");
    write_file(path, big);
    const int frames_each = static_cast<int>(frame_offsets(one).size());
    const auto start = std::chrono::steady_clock::now();
    SongStream *song = song_open(path.c_str());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->stream->total_frames,
              frames_each * static_cast<int>(big.size() / one.size()));
    std::printf("[ count ] %zu bytes opened and counted in %.1f ms\n", big.size(), ms);
    EXPECT_LT(ms, 500) << "generous for the sanitizer build; the release build takes a few ms";
    song_close(song);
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
        const Pcm reference = gapless_decode(file);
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
    const Pcm reference = gapless_decode(read_file(path));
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

// A seek drops what was buffered before it, data and sound: the very next buffer comes from the
// new place (its first frames silent while the decoder gets its bit reservoir back), and the
// audio stream is made anew so nothing queued before the seek is heard.
TEST_F(SongTest, ASeekIsHeardAtOnce)
{
    StandInAudio audio;
    const std::string path = mp3_path("seek_cbr.mp3");
    const Pcm &reference = reference_of(path);
    SongStream *song = song_open(path.c_str());
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
    int seek = SONG_NO_SEEK;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    const size_t mark = stand_in.recorded.size() / SAMPLES_PER_STEREO_FRAME;
    seek = 500 * 417;   // frame 500 (13 s) by the frame size
    ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    EXPECT_EQ(stand_in.plays, 2) << "the audio stream was made anew";
    EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
    song_close(song);

    const Landing landing = find_landing(stand_in.recorded, mark, reference);
    ASSERT_GE(landing.frame, 0) << "no sound from a new place";
    // At most the frames a fresh decoder gives as silence (its bit reservoir is empty) and one
    // transient come before the new place shows: under 0.1 s.
    EXPECT_LE(landing.at, mark + 3) << "old sound was heard after the seek";
    EXPECT_NEAR(landing.frame, 500, 2);
    EXPECT_TRUE(landing.plays_on);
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
    EXPECT_EQ(audio->len, 11520);
    int seek = SONG_NO_SEEK;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
    // Without a sound card the library asks once for every buffer of its sample, then waits.
    ASSERT_GT(song->stream->frames_decoded, 0);
    const size_t samples = static_cast<size_t>(audio->len) * audio->bufcount * 2;
    const Pcm reference = gapless_decode(read_file(path));
    ASSERT_GE(reference.size(), samples);
    const uint16_t *data = static_cast<const uint16_t *>(audio->samp->data);
    size_t wrong = 0;
    for (size_t i = 0; i < samples; ++i)
        wrong += static_cast<int16_t>(data[i] ^ 0x8000u) != reference[i];
    EXPECT_EQ(wrong, 0u);
    song_close(song);
}

// A seek must land where the time asked for lies, measured from the sound: the place the new sound
// comes from in the file's own decode, against a share of the length libmpg123 decodes. In the
// VBR file a quarter of the time holds about an eighth of the bytes, so only a reading of the Xing
// table as time to bytes gets there. The position shown afterwards must agree with it.
TEST_F(SongTest, SeekLandsWhereTheTimeSays)
{
    const std::string tagged = scratch_path("seek_vbr_tagged.mp3");
    write_file(tagged, behind_id3v2(20000, read_file(mp3_path("seek_vbr.mp3"))));
    const Bytes cbr = read_file(mp3_path("seek_cbr.mp3"));
    const std::string tag16 = scratch_path("seek_cbr_tag16k.mp3");
    const std::string tag100 = scratch_path("seek_cbr_tag100k.mp3");
    const std::string tag150 = scratch_path("seek_cbr_tag150k.mp3");
    write_file(tag16, behind_id3v2(16 * 1024, cbr));
    write_file(tag100, behind_id3v2(100 * 1024, cbr));
    write_file(tag150, behind_id3v2(150 * 1024, cbr));
    struct Case {
        std::string path;
        double share;
        const char *why;
    };
    const Case cases[] = {
        {mp3_path("seek_cbr.mp3"), 0.25, "CBR, a quarter"},
        {mp3_path("seek_cbr.mp3"), 0.50, "CBR, half"},
        {mp3_path("seek_cbr.mp3"), 0.90, "CBR, nine tenths"},
        {mp3_path("seek_vbr.mp3"), 0.25, "VBR, a quarter"},
        {mp3_path("seek_vbr.mp3"), 0.50, "VBR, half"},
        {mp3_path("seek_vbr.mp3"), 0.90, "VBR, nine tenths"},
        {tagged, 0.50, "VBR behind a 20000-byte ID3v2 tag, half"},
        {tag16, 0.50, "CBR behind a 16 KB tag, half"},
        {tag100, 9.5 / 30, "CBR behind a 100 KB tag, 9.5 s"},
        {tag150, 0.50, "CBR behind a 150 KB tag, half"},
        {mp3_path("vbr_noxing_silent_start.mp3"), 0.50, "VBR without Xing, half"},
        {mp3_path("vbr_noxing_silent_start.mp3"), 0.90, "VBR without Xing, nine tenths"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StandInAudio audio;
        const Bytes file = read_file(c.path);
        const Pcm &reference = reference_of(c.path);
        const double target =
            c.share * frame_secs(static_cast<int>(reference.size() / SAMPLES_PER_STEREO_FRAME));
        SongStream *song = song_open(c.path.c_str());
        ASSERT_NE(song, nullptr);
        ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
        int seek = SONG_NO_SEEK;
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(song_feed(song, c.path.c_str(), &seek), MP3_POLL_OK);

        // As the player asks: the tag in front is no part of the music.
        const int music_bytes = static_cast<int>(file.size()) - song->data_start;
        seek = mp3stream_seek_msecs(song->stream, static_cast<int>(target * 1000), music_bytes);
        ASSERT_GT(seek, 0);
        stand_in.give_buffers = false;   // so the position is the seek's alone
        ASSERT_EQ(song_feed(song, c.path.c_str(), &seek), MP3_POLL_OK);
        const double shown = frame_secs(song->stream->frames_decoded);
        stand_in.give_buffers = true;
        const size_t mark = stand_in.recorded.size() / SAMPLES_PER_STEREO_FRAME;
        EXPECT_EQ(play_out(song, c.path, &seek), MP3_POLL_FINISHED);
        song_close(song);

        const Landing landing = find_landing(stand_in.recorded, mark, reference);
        ASSERT_GE(landing.frame, 0) << "no sound from a new place";
        const double heard = frame_secs(landing.frame);
        std::printf("[ seek ] %-40s asked %6.2f s, sound from %6.2f s (%+.2f), position shows "
                    "%6.2f s (%+.2f)\n",
                    c.why, target, heard, heard - target, shown, shown - target);
        EXPECT_NEAR(heard, target, 0.5);
        EXPECT_NEAR(shown, target, 0.5);
        EXPECT_LE(landing.at, mark + 3) << "heard at once: nothing of the old place after the seek";
        EXPECT_TRUE(landing.plays_on) << "the song goes on from there to its end";
    }
}

// Once the final block has been read the stream asks for no more data; a seek then must still
// move the sound, and the song must go on from the new place to its end. A seek to time 0
// restarts from the first byte, so from there the sound is the file's decode, trimmed by its Info
// frame as at the start, exactly; anywhere else the fresh decoder plays every frame whole.
TEST_F(SongTest, SeekAfterTheFinalBlockMovesTheSound)
{
    enum When { FINAL_BLOCK_READ, DRAINING };
    struct Case {
        const char *file;
        double share;
        When when;
        const char *why;
    };
    const Case cases[] = {
        {"seek_cbr.mp3", 0.0, FINAL_BLOCK_READ, "far left restarts from the first byte"},
        {"seek_vbr.mp3", 0.0, FINAL_BLOCK_READ, "far left restarts from the first byte (VBR)"},
        {"seek_cbr.mp3", 0.25, FINAL_BLOCK_READ, "back to a quarter"},
        {"seek_vbr.mp3", 0.50, FINAL_BLOCK_READ, "back to half (VBR)"},
        {"seek_cbr.mp3", -1.5, FINAL_BLOCK_READ, "ahead, 1.5 s before the end"},
        {"seek_cbr.mp3", 0.25, DRAINING, "back to a quarter after the last frame was decoded"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        StandInAudio audio;
        const std::string path = mp3_path(c.file);
        const Bytes file = read_file(path);
        const Pcm &reference = reference_of(path);
        const double length =
            frame_secs(static_cast<int>(reference.size() / SAMPLES_PER_STEREO_FRAME));
        const double target = c.share >= 0 ? c.share * length : length + c.share;
        SongStream *song = song_open(path.c_str());
        ASSERT_NE(song, nullptr);
        ASSERT_EQ(song_play(song, SONG_AUDIO_BYTES, 255, 128), 0);
        int seek = SONG_NO_SEEK;
        const std::function<bool()> reached[] = {
            [&] { return song->stream->last_len != -1; },
            [&] { return song->stream->drain_count > 0; },
        };
        int passes = 0;
        while (!reached[c.when]() && passes++ < 10000)
            ASSERT_EQ(song_feed(song, path.c_str(), &seek), MP3_POLL_OK);
        ASSERT_GT(frame_secs(song->stream->frames_decoded), length - 5) << "in the last seconds";

        seek = mp3stream_seek_msecs(song->stream, static_cast<int>(target * 1000),
                                    static_cast<int>(file.size()));
        ASSERT_GE(seek, 0);
        if (c.share == 0) {
            EXPECT_EQ(seek, 0);
        }
        const size_t mark = stand_in.recorded.size() / SAMPLES_PER_STEREO_FRAME;
        EXPECT_EQ(play_out(song, path, &seek), MP3_POLL_FINISHED);
        song_close(song);

        const Pcm trimmed = c.share == 0 ? gapless_decode(file) : Pcm{};
        const Pcm &from_there = c.share == 0 ? trimmed : reference;
        const Landing landing = find_landing(stand_in.recorded, mark, from_there);
        ASSERT_GE(landing.frame, 0) << "no sound from a new place";
        const double heard = frame_secs(landing.frame);
        std::printf("[ late seek ] %-50s asked %6.2f s, sound from %6.2f s (%+.2f)\n", c.why,
                    target, heard, heard - target);
        EXPECT_NEAR(heard, target, 0.5);
        EXPECT_TRUE(landing.plays_on) << "the song goes on from there to its end";
        if (c.share == 0) {
            ASSERT_GE(stand_in.recorded.size(), mark * SAMPLES_PER_STEREO_FRAME + trimmed.size());
            EXPECT_TRUE(std::equal(trimmed.begin(), trimmed.end(),
                                   stand_in.recorded.begin() + mark * SAMPLES_PER_STEREO_FRAME));
        }
    }
}
