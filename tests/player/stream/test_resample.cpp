// SPDX-License-Identifier: MIT
// tests/player/stream/test_resample.cpp -- every song reaches the sound library at the mixer's
// rate: at the speed and pitch mpg123 decodes it to, whatever its own rate, mono on both
// channels, and songs at different rates meet without silence.
//
// The songs are made here by sox and lame; what they should sound like is libmpg123's decode of
// the whole file at its own rate, as `mpg123 -s` plays it. Speed and pitch are measured by the
// zero crossings of a tone over more than a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "player/stream/mp3stream.h"
#include "player/stream/song.h"
#include "stream_support.h"

namespace {

constexpr int RATES[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// name.mp3 in the scratch folder: secs of a sine of hz at rate, stereo or mono. lame resamples
// by itself at low bitrates unless told the rate.
std::string make_tone(const std::string &name, int rate, double hz, double secs, bool mono)
{
    const std::string wav = scratch_path((name + ".wav").c_str());
    const std::string mp3 = scratch_path((name + ".mp3").c_str());
    char cmd[1024];
    snprintf(cmd, sizeof cmd,
             "sox -q -R -n -r %d -c %d -b 16 '%s' synth %g sine %g vol 0.5 && "
             "lame --quiet %s -b %d --resample %g '%s' '%s'",
             rate, mono ? 1 : 2, wav.c_str(), secs, hz, mono ? "-m m" : "",
             rate >= 32000 ? 128 : 64, rate / 1000.0, wav.c_str(), mp3.c_str());
    EXPECT_EQ(std::system(cmd), 0) << cmd;
    return mp3;
}

// Left channel of interleaved stereo.
std::vector<int> left_of(const Pcm &pcm)
{
    std::vector<int> v(pcm.size() / 2);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = pcm[2 * i];
    return v;
}

// Frequency from the rising zero crossings in [from, to), in Hz at rate: whole periods between
// the first and the last crossing.
double crossing_hz(const std::vector<int> &v, size_t from, size_t to, int rate)
{
    long first = -1, last = -1, periods = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < v.size(); ++i) {
        if (!(v[i - 1] < 0 && v[i] >= 0))
            continue;
        // Where between the two samples the sine crosses, for precision beyond a sample.
        if (first < 0)
            first = static_cast<long>(i);
        else
            periods++;
        last = static_cast<long>(i);
    }
    if (periods == 0)
        return 0;
    return static_cast<double>(periods) * rate / static_cast<double>(last - first);
}

// The sound's length: up to its last sample louder than the drained tail.
size_t sound_frames(const std::vector<int> &v)
{
    size_t n = v.size();
    while (n > 0 && std::abs(v[n - 1]) < 1000)
        --n;
    return n;
}

// Plays file through the stream layer to the end with the stand-in mixing at mixer_rate.
Pcm play_through(const Bytes &file, int mixer_rate)
{
    StandInAudio audio;
    stand_in.mixer_rate = mixer_rate;
    MemoryFeeder feeder(file);
    EXPECT_TRUE(feeder.open());
    if (!feeder.stream)
        return {};
    EXPECT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    EXPECT_EQ(stand_in.freq, mixer_rate) << "the audio stream plays at the mixer's rate";
    return stand_in.recorded;
}

}   // namespace

// Speed and pitch within 0.02 % of mpg123's decode at every rate MPEG audio has, played to a
// mixer at 44.1 and at 48 kHz; the song as long as its decode, at the new rate.
TEST(Mp3Resample, SpeedAndPitchOfMpg123sDecodeAtEveryRate)
{
    constexpr double HZ = 1234.5, SECS = 2.0;
    for (const int rate : RATES) {
        const Bytes file =
            read_file(make_tone("tone" + std::to_string(rate), rate, HZ, SECS, false));
        const Pcm ref = gapless_decode(file);
        const std::vector<int> want = left_of(ref);
        ASSERT_EQ(want.size(), static_cast<size_t>(SECS * rate)) << "mpg123 against sox";
        const double want_hz = crossing_hz(want, rate / 10, want.size() - rate / 10, rate);
        for (const int mixer : {44100, 48000}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz to " + std::to_string(mixer) + " Hz");
            const std::vector<int> got = left_of(play_through(file, mixer));
            const double got_hz =
                crossing_hz(got, mixer / 10, sound_frames(got) - mixer / 10, mixer);
            std::printf("[ rate ] %5d -> %d: %.4f Hz for %.4f Hz (%+.4f %%)\n", rate, mixer,
                        got_hz, want_hz, 100.0 * (got_hz / want_hz - 1));
            EXPECT_NEAR(got_hz / want_hz, 1.0, 0.0002) << got_hz << " Hz for " << want_hz;
            // As long as the decode, at the mixer's rate: the resampler's delay (about four
            // samples of the song's rate) and the ringing of the tone's cut-off end are all that
            // may differ. A frame lost or played twice is hundreds of samples.
            const double want_frames = static_cast<double>(want.size()) * mixer / rate;
            EXPECT_NEAR(static_cast<double>(sound_frames(got)), want_frames,
                        12.0 + 8.0 * mixer / rate);
        }
    }
}

// A mono song sounds on both channels alike, at every rate; stereo stays stereo.
TEST(Mp3Resample, MonoOnBothChannelsStereoStaysStereo)
{
    for (const int rate : {8000, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const Pcm mono = play_through(
            read_file(make_tone("mono" + std::to_string(rate), rate, 440, 1.0, true)), 44100);
        ASSERT_GT(mono.size(), 44100u);
        long differ = 0;
        for (size_t i = 0; i + 1 < mono.size(); i += 2)
            differ += mono[i] != mono[i + 1];
        EXPECT_EQ(differ, 0) << "left and right of a mono song";
    }
    // Left a tone, right silence: nothing of the left reaches the right on the way.
    const std::string wav = scratch_path("leftonly.wav"), mp3 = scratch_path("leftonly.mp3");
    ASSERT_EQ(std::system(("sox -q -R -n -r 22050 -c 2 -b 16 '" + wav +
                           "' synth 1 sine 440 sine 0 remix 1 0 && lame --quiet -m s -b 64 "
                           "--resample 22.05 '" + wav + "' '" + mp3 + "'")
                              .c_str()),
              0);
    const Pcm stereo = play_through(read_file(mp3), 44100);
    int loud_left = 0, loud_right = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        loud_left = std::max(loud_left, std::abs(static_cast<int>(stereo[i])));
        loud_right = std::max(loud_right, std::abs(static_cast<int>(stereo[i + 1])));
    }
    EXPECT_GT(loud_left, 10000);
    EXPECT_LT(loud_right, 200) << "the right channel stays all but silent";
}

// Songs chained through one audio stream meet without silence at any pair of rates: the
// second goes on through the resampler the first ended in. Between the middle of the first and
// the middle of the second, no quiet stretch longer than a crossing of the tones, and nothing
// lost or played twice: the second ends where both songs' lengths together say.
TEST(Mp3Resample, SongsAtAnyPairOfRatesMeetWithoutSilence)
{
    constexpr int MIXER = 44100;
    constexpr double SECS = 0.6;
    std::map<int, Bytes> a, b;
    for (const int rate : RATES) {
        a[rate] = read_file(make_tone("a" + std::to_string(rate), rate, 440, SECS, false));
        b[rate] = read_file(make_tone("b" + std::to_string(rate), rate, 660, SECS, false));
    }
    size_t worst = 0;
    for (const int from : RATES)
        for (const int to : RATES) {
            SCOPED_TRACE(std::to_string(from) + " Hz, then " + std::to_string(to) + " Hz");
            StandInAudio audio;
            stand_in.mixer_rate = MIXER;
            MemoryFeeder first(a[from]), second(b[to]);
            ASSERT_TRUE(first.open());
            ASSERT_TRUE(second.open());
            ASSERT_EQ(mp3stream_play(first.stream, SONG_AUDIO_BYTES, 255, 128), 0);
            EXPECT_EQ(second.feed(), MP3_POLL_NOT_PLAYING);
            ASSERT_TRUE(mp3stream_chain(first.stream, second.stream));
            EXPECT_EQ(first.run(), MP3_POLL_FINISHED);
            EXPECT_EQ(second.run(), MP3_POLL_FINISHED);
            EXPECT_EQ(stand_in.plays, 1) << "one audio stream for both";

            const std::vector<int> got = left_of(stand_in.recorded);
            const size_t half_a = static_cast<size_t>(SECS / 2 * MIXER);
            const size_t end_b = sound_frames(got);
            size_t longest = 0, run = 0;
            for (size_t i = half_a; i < end_b - static_cast<size_t>(SECS / 2 * MIXER); ++i) {
                run = std::abs(got[i]) < 64 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            // The second song starts from silence in the resampler when the first did not go
            // through it: its first sample comes out after the resampler's delay, about four
            // samples of its own rate. Anything of the old second audio stream was 100 ms.
            const size_t delay = 2 + 4 * MIXER / static_cast<size_t>(to);
            EXPECT_LE(longest, delay) << "quiet samples where the songs meet";
            worst = std::max(worst, longest);
            EXPECT_NEAR(static_cast<double>(end_b), 2 * SECS * MIXER,
                        12.0 + 8.0 * MIXER / from + 8.0 * MIXER / to);
        }
    std::printf("[ seam ] at most %zu quiet samples (%.2f ms) where two songs meet\n", worst,
                worst * 1000.0 / MIXER);
    EXPECT_LE(worst * 1000.0 / MIXER, 5.0);
}
