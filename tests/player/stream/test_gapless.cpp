// SPDX-License-Identifier: MIT
// tests/player/stream/test_gapless.cpp -- a song sounds exactly as long as the signal it was
// encoded from: the encoder's delay and padding, which the Info frame describes, are not heard,
// and the next song's first sample follows the first song's last.
//
// The songs are made here by sox and lame; how many samples each holds is sox's own count
// (soxi -s), and what they sound like is libmpg123's decode of the whole file at once, as
// `mpg123 -s` plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "player/stream/mp3stream.h"
#include "player/stream/song.h"
#include "stream_support.h"
#include "support/headless.h"

namespace {

class Mp3Gapless : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packfiles want the library started. The shared start-up, so that whichever test
        // starts it, the ones after find the keyboard hooks the others rely on.
        headless_library();
        ASSERT_NE(system_driver, nullptr);
    }
};

struct Song {
    std::string path;
    long samples = -1;   // per channel, as sox counts the signal the song was made from
};

// format: sox's output options; signal: its synth effect; encoder: lame's options. The song is
// name.mp3 in this process's scratch folder.
Song make_song(const char *name, const std::string &format, const std::string &signal,
               const std::string &encoder)
{
    Song song;
    const std::string wav = scratch_path((std::string(name) + ".wav").c_str());
    song.path = scratch_path((std::string(name) + ".mp3").c_str());
    const std::string cmd = "sox -q -R -n " + format + " '" + wav + "' synth " + signal +
                            " && lame --quiet " + encoder + " '" + wav + "' '" + song.path +
                            "' && soxi -s '" + wav + "'";
    FILE *out = popen(cmd.c_str(), "r");
    if (!out) {
        ADD_FAILURE() << cmd;
        return song;
    }
    char line[64] = "";
    if (!fgets(line, sizeof line, out))
        line[0] = '\0';
    if (pclose(out) != 0 || line[0] == '\0') {
        ADD_FAILURE() << "sox and lame are needed: " << cmd;
        return song;
    }
    song.samples = std::atol(line);
    return song;
}

// LAME's tag behind the Info header of a 44.1 kHz stereo song keeps the encoder's delay and
// padding in 12 bits each, 141 bytes after "Info". More padding than the music leaves in its last
// frame makes whole frames at the end padding, which must give no sound at all.
Bytes with_more_padding(Bytes file, int extra)
{
    unsigned char *p = file.data() + 36 + 141;
    EXPECT_EQ(0, memcmp(file.data() + 36, "Info", 4));
    const int delay = p[0] << 4 | p[1] >> 4;
    const int padding = (p[1] & 0x0f) << 8 | p[2];
    const int more = padding + extra;
    EXPECT_LT(more, 4096);
    p[0] = static_cast<unsigned char>(delay >> 4);
    p[1] = static_cast<unsigned char>((delay & 0x0f) << 4 | more >> 8);
    p[2] = static_cast<unsigned char>(more & 0xff);
    return file;
}

// Recorded sound must be want, then nothing but silence (the cleared rest of the last buffer and
// the drain).
void expect_exactly_then_silence(const Pcm &recorded, size_t from, const Pcm &want)
{
    ASSERT_GE(recorded.size(), from + want.size());
    const auto diff = std::mismatch(want.begin(), want.end(), recorded.begin() + from);
    EXPECT_EQ(diff.first - want.begin(), static_cast<long>(want.size()))
        << "first differing sample";
    const long loud = std::count_if(recorded.begin() + from + want.size(), recorded.end(),
                                    [](int16_t v) { return v != 0; });
    EXPECT_EQ(loud, 0) << "samples after the music";
}

// The longest run of samples of the left channel near zero in [from, to): a sine this loud is
// that quiet for a sample or two at a crossing, so anything longer is a gap.
size_t longest_quiet(const Pcm &pcm, size_t from, size_t to)
{
    size_t longest = 0, run = 0;
    for (size_t i = from & ~size_t{1}; i < to && i < pcm.size(); i += 2) {
        run = std::abs(pcm[i]) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

Pcm joined(Pcm a, const Pcm &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}   // namespace

TEST_F(Mp3Gapless, EverySampleOfTheSongAndNoMore)
{
    constexpr const char *CD = "-r 44100 -c 2 -b 16";
    const Song cbr = make_song("cbr", CD, "2.5 sine 440 vol 0.5", "-b 128");
    EXPECT_EQ(cbr.samples % 1152, 810) << "the music ends inside a frame";
    const std::string padded = scratch_path("padded.mp3");
    write_file(padded, with_more_padding(read_file(cbr.path), 2500));
    struct Case {
        std::string what;
        Song song;
        long less;   // samples the padding was made to claim beyond the encoder's
    };
    const Case cases[] = {
        {"44.1 kHz stereo at 128 kbit/s", cbr, 0},
        {"variable bitrate, with a Xing header",
         make_song("vbr", CD, "2.5 sine 440 vol 0.5", "-V2"), 0},
        // At 48 kbit/s and less, LAME's first frame here has no room for its tag.
        {"22.05 kHz mono (576-sample frames)",
         make_song("m2", "-r 22050 -c 1 -b 16", "2.3 sine 440 vol 0.5", "-m m -b 64"), 0},
        {"8 kHz stereo (MPEG-2.5)",
         make_song("m25", "-r 8000 -c 2 -b 16", "2.3 sine 440 vol 0.5", "-b 32"), 0},
        {"padding of more than two frames: the last frames give nothing",
         {padded, cbr.samples},
         2500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = read_file(c.song.path);
        const Pcm want = gapless_decode(file);
        ASSERT_EQ(static_cast<long>(want.size()), 2 * (c.song.samples - c.less))
            << "libmpg123 against sox";
        StandInAudio audio;
        MemoryFeeder feeder(file);
        ASSERT_TRUE(feeder.open());
        ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
        EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
        EXPECT_EQ(feeder.stream->frames_decoded, static_cast<int>(frame_offsets(file).size()))
            << "every frame counts for the position, the Info frame and the padding too";
        expect_exactly_then_silence(stand_in.recorded, 0, want);
    }
}

// The second song is chained to the first, as the player does once the first one's last block
// is read: the very buffer in which the first ends goes on with the second's first sample.
TEST_F(Mp3Gapless, ChainedSongsMeetWithoutSilence)
{
    struct Case {
        const char *what;
        const char *format;   // sox's output options
        const char *encoder;
        const char *a, *b;   // the two songs' tones
    };
    const Case cases[] = {
        {"44.1 kHz", "-r 44100 -c 2 -b 16", "-b 128", "sine 440", "sine 660"},
        {"8 kHz", "-r 8000 -c 2 -b 16", "-b 32", "sine 440", "sine 660"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Song a =
            make_song("first", c.format, std::string("2.5 ") + c.a + " vol 0.5", c.encoder);
        const Song b =
            make_song("second", c.format, std::string("1.5 ") + c.b + " vol 0.5", c.encoder);
        const Pcm want =
            joined(gapless_decode(read_file(a.path)), gapless_decode(read_file(b.path)));
        ASSERT_EQ(static_cast<long>(want.size()), 2 * (a.samples + b.samples));

        StandInAudio audio;
        MemoryFeeder first(read_file(a.path)), second(read_file(b.path));
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
        ASSERT_EQ(mp3stream_play(first.stream, SONG_AUDIO_BYTES, 255, 128), 0);
        EXPECT_EQ(second.feed(), MP3_POLL_NOT_PLAYING) << "its second block is read, no more";
        ASSERT_TRUE(mp3stream_chain(first.stream, second.stream));
        EXPECT_EQ(first.run(), MP3_POLL_FINISHED);
        EXPECT_TRUE(mp3stream_is_playing(second.stream)) << "the second took the sound over";
        EXPECT_EQ(second.run(), MP3_POLL_FINISHED);
        EXPECT_EQ(stand_in.plays, 1) << "one audio stream for both";

        // From the middle of the first song to the middle of the second, interleaved.
        const size_t quiet = longest_quiet(stand_in.recorded, static_cast<size_t>(a.samples),
                                           static_cast<size_t>(2 * a.samples + b.samples));
        std::printf("[ seam ] %s: %zu quiet samples where the songs meet\n", c.what, quiet);
        EXPECT_LE(quiet, 2u);
        expect_exactly_then_silence(stand_in.recorded, 0, want);
    }
}

// A file LAME wrote without its tag (-t) says nothing of delay and padding: every frame plays
// whole, as the plain decode gives it.
TEST_F(Mp3Gapless, WithoutAnInfoFrameEveryFramePlaysWhole)
{
    const Song plain =
        make_song("untagged", "-r 44100 -c 2 -b 16", "2.5 sine 440 vol 0.5", "-t -b 128");
    const Bytes file = read_file(plain.path);
    const Pcm want = reference_decode(file);
    EXPECT_EQ(want.size(), frame_offsets(file).size() * 2304);
    EXPECT_GE(static_cast<long>(want.size()), 2 * (plain.samples + 1105))
        << "the encoder's delay and the decoder's are in it";
    StandInAudio audio;
    MemoryFeeder feeder(file);
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    expect_exactly_then_silence(stand_in.recorded, 0, want);
}

// A seek starts a fresh decoder. Back at the first byte it meets the Info frame again and trims
// as at the start; anywhere else the library cannot know how far the song has come, so the end is
// played untrimmed, every frame whole: at most the padding of the last frame more.
TEST_F(Mp3Gapless, AfterASeekTheSongPlaysOn)
{
    const Song song = make_song("seeking", "-r 44100 -c 2 -b 16", "2.5 sine 440 vol 0.5", "-b 128");
    const std::string padded = scratch_path("seeking_padded.mp3");
    write_file(padded, with_more_padding(read_file(song.path), 2500));
    struct Case {
        std::string path;
        int frame;   // where the seek goes, counted from the Info frame
        const char *why;
    };
    const Case cases[] = {
        {song.path, 0, "back to the start: trimmed again"},
        {padded, 0, "back to the start of a song whose last frames give nothing"},
        {song.path, 50, "to the middle: whole frames from there to the end"},
        {padded, 50, "to the middle of that song: its last frames whole too"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Bytes file = read_file(c.path);
        const std::vector<int> offsets = frame_offsets(file);
        StandInAudio audio;
        SongStream *s = song_open(c.path.c_str());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(song_play(s, SONG_AUDIO_BYTES, 255, 128), 0);
        int seek = SONG_NO_SEEK;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(song_feed(s, c.path.c_str(), &seek), MP3_POLL_OK);
        const size_t mark = stand_in.recorded.size();
        seek = offsets[c.frame];
        int result = MP3_POLL_OK, passes = 0;
        while (result == MP3_POLL_OK && passes++ < 1000)
            result = song_feed(s, c.path.c_str(), &seek);
        EXPECT_EQ(result, MP3_POLL_FINISHED);
        EXPECT_EQ(s->stream->frames_decoded, static_cast<int>(offsets.size()));
        song_close(s);
        if (c.frame == 0) {
            expect_exactly_then_silence(stand_in.recorded, mark, gapless_decode(file));
            continue;
        }
        // The first frames after a reset lack their bit reservoir and the next is a transient;
        // from there on every frame is the plain decode's, up to the last, whole.
        const Pcm whole = reference_decode(file);
        const size_t settled = 3 * 2304;
        Pcm want(whole.begin() + (c.frame * 2304 + settled), whole.end());
        expect_exactly_then_silence(stand_in.recorded, mark + settled, want);
    }
}
