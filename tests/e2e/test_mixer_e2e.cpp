// SPDX-License-Identifier: MIT
// What the mixer makes of the songs, heard through the sound device: the game plays a playlist
// into ALSA's file sink, read at a card's pace, and the capture is compared with what mpg123
// decodes from the same files. A song at the mixer's own rate comes out sample for sample as
// decoded (within one step of 16 bits); tones at 8, 22.05 and 48 kHz come out at mpg123's pitch
// within 0.02 % and as clean as mpg123 decodes them (what is not the tone lies no higher above
// it than in the decode); volume and pan still apply.
#include "support/captured_sound.h"
#include "support/e2e.h"
#include "support/paced_card.h"
#include "support/playlist_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the player window opens on 800 x 600, and its controls there.
constexpr int X0 = 200, Y0 = 50;
constexpr int PLAY_X = X0 + 92, PLAY_Y = Y0 + 154;
constexpr int ROW_FILL_X = X0 + 300, ROW0_FILL_Y = Y0 + 178;
constexpr int ASIDE_X = 60, ASIDE_Y = 560;

constexpr int MIXER_RATE = 44100;

struct Song {
    const char *name;
    int rate;            // Hz, as encoded
    const char *synth;   // what sox makes
    int kbps;
    int tone_hz;   // the pitch of a tone; 0 for music
};

// Stereo frames, left and right apart.
struct Pcm {
    std::vector<int> left, right;
    size_t frames() const { return left.size(); }
};

// 16-bit stereo raw; `unsigned_samples` for what Allegro's ALSA driver writes.
Pcm read_pcm(const std::string &path, bool unsigned_samples)
{
    const std::string bytes = read_text(path);
    Pcm p;
    const size_t frames = bytes.size() / 4;
    p.left.resize(frames);
    p.right.resize(frames);
    for (size_t i = 0; i < frames; i++) {
        for (int c = 0; c < 2; c++) {
            const unsigned lo = static_cast<unsigned char>(bytes[4 * i + 2 * c]);
            const unsigned hi = static_cast<unsigned char>(bytes[4 * i + 2 * c + 1]);
            const unsigned u = lo | hi << 8;
            const int v = unsigned_samples ? static_cast<int>(u) - 0x8000
                                           : static_cast<int>(static_cast<int16_t>(u));
            (c == 0 ? p.left : p.right)[i] = v;
        }
    }
    return p;
}

// The capture frame where ref's frame `probe` lies (one channel of each): the offset within
// [from, to) whose 2048 frames from there differ least from ref's. -1 when the capture is
// too short.
long find_in(const std::vector<int> &cap, const std::vector<int> &ref, size_t probe, long from,
             long to)
{
    constexpr size_t N = 2048;
    long best = -1;
    double best_sum = 0;
    from = std::max(0L, from);
    for (long at = from; at < to && static_cast<size_t>(at) + N <= cap.size(); at++) {
        double sum = 0;
        for (size_t i = 0; i < N && (best < 0 || sum < best_sum); i++) {
            const double d = cap[at + i] - ref[probe + i];
            sum += d * d;
        }
        if (best < 0 || sum < best_sum) {
            best = at;
            best_sum = sum;
        }
    }
    return best;
}

double rms(const std::vector<int> &v, size_t from, size_t n)
{
    double sum = 0;
    for (size_t i = from; i < from + n; i++)
        sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(n));
}

// Frequency from the rising zero crossings of n samples.
double crossing_hz(const std::vector<int> &v, size_t from, size_t n, int rate)
{
    long first = -1, last = -1, count = 0;
    for (size_t i = from + 1; i < from + n; i++)
        if (v[i - 1] < 0 && v[i] >= 0) {
            if (first < 0)
                first = static_cast<long>(i);
            else
                count++;
            last = static_cast<long>(i);
        }
    return count > 0 ? static_cast<double>(count) * rate / static_cast<double>(last - first) : 0;
}

// Where a tone of hz starts, from `from` on: the first loud sample from which each of the next
// two 50 ms spans crosses zero upwards as often as the tone does (within 15 %). One span is not
// enough: the last few milliseconds of a song followed by silence can cross as often. -1 if
// nowhere.
long tone_start(const std::vector<int> &v, long from, int hz)
{
    constexpr long SPAN = MIXER_RATE / 20;
    const double want = hz / 20.0;
    auto rising = [&](long i) { return i > 0 && v[i - 1] < 0 && v[i] >= 0; };
    from = std::max(1L, from);
    const long end = static_cast<long>(v.size()) - 2 * SPAN;
    long count = 0, next = 0;   // rising crossings in [i, i + SPAN) and [i + SPAN, i + 2 SPAN)
    for (long i = from; i < from + SPAN && i + SPAN < static_cast<long>(v.size()); i++) {
        count += rising(i);
        next += rising(i + SPAN);
    }
    auto near = [&](long c) { return std::abs(c - want) <= want * 0.15; };
    for (long i = from; i < end; i++) {
        if (std::abs(v[i]) >= 1000 && near(count) && near(next))
            return i;
        count += rising(i + SPAN) - rising(i);   // both spans move on by one sample
        next += rising(i + 2 * SPAN) - rising(i + SPAN);
    }
    return -1;
}

// How far n samples from `from` are from the sine that fits them best, in dB below their
// power: the sine's frequency is searched within 2 Hz of `hz`, its phase and amplitude and an
// offset are fitted by least squares.
double off_sine_db(const std::vector<int> &v, size_t from, size_t n, double hz, int rate)
{
    auto residual = [&](double f) {
        const double w = 2 * M_PI * f / rate;
        double ss = 0, cc = 0, sc = 0, s1 = 0, c1 = 0, vs = 0, vc = 0, v1 = 0;
        for (size_t i = 0; i < n; i++) {
            const double s = std::sin(w * i), c = std::cos(w * i), x = v[from + i];
            ss += s * s, cc += c * c, sc += s * c, s1 += s, c1 += c;
            vs += x * s, vc += x * c, v1 += x;
        }
        // Normal equations of x ~ a sin + b cos + d.
        const double m[3][4] = {{ss, sc, s1, vs}, {sc, cc, c1, vc}, {s1, c1, double(n), v1}};
        double a[3][4];
        std::memcpy(a, m, sizeof a);
        for (int k = 0; k < 3; k++)
            for (int r = k + 1; r < 3; r++) {
                const double q = a[r][k] / a[k][k];
                for (int c = k; c < 4; c++)
                    a[r][c] -= q * a[k][c];
            }
        double x[3];
        for (int k = 2; k >= 0; k--) {
            double t = a[k][3];
            for (int c = k + 1; c < 3; c++)
                t -= a[k][c] * x[c];
            x[k] = t / a[k][k];
        }
        double e = 0;
        for (size_t i = 0; i < n; i++) {
            const double d = v[from + i] - x[0] * std::sin(w * i) - x[1] * std::cos(w * i) - x[2];
            e += d * d;
        }
        return e;
    };
    double lo = hz - 2, hi = hz + 2;
    for (int k = 0; k < 40; k++) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (residual(a) < residual(b))
            hi = b;
        else
            lo = a;
    }
    const double power = rms(v, from, n);
    return 10 * std::log10(residual((lo + hi) / 2) / static_cast<double>(n)) -
           20 * std::log10(power);
}

class MixerE2E : public E2eTest {
protected:
    // Makes the songs in the run's folder, plays them all with the given volume and pan into
    // ALSA's file sink, and leaves the capture and each song's decode beside them.
    void play(GameRun &run, const std::vector<Song> &songs, int volume, int pan)
    {
        const std::string dir = run.folder();
        std::string list;
        double seconds = 0;
        for (const Song &s : songs) {
            const std::string base = dir + "/" + s.name;
            const std::string rate = std::to_string(s.rate);
            ASSERT_EQ(run_cmd("sox -q -R -n -r " + rate + " -c 2 -b 16 '" + base + ".wav' synth " +
                              s.synth + " && lame --quiet -b " + std::to_string(s.kbps) + " '" +
                              base + ".wav' '" + base + ".mp3' && mpg123 -q -s '" + base +
                              ".mp3' > '" + base + ".raw'"),
                      0)
                << "sox, lame and mpg123 make and decode " << s.name;
            const std::string mp3 = read_text(base + ".mp3");
            list += playlist_record(base + ".mp3", std::string(s.name) + ".mp3",
                                    static_cast<long>(mp3.size()), 2);
            seconds += static_cast<double>(read_text(base + ".raw").size()) / 4 / s.rate;
        }
        std::ofstream(dir + "/mplayer/playlist.als", std::ios::binary) << list;
        std::ofstream(dir + "/config.txt")
            << shipped_config() << "\n[player]\nmedia_n = " << songs.size()
            << "\nvolume = " << volume << "\npan = " << pan << "\n"
            << alsa_capture_config(dir + "/card", MIXER_RATE);
        card = std::make_unique<PacedCard>(dir + "/card", dir + "/capture.raw", MIXER_RATE);
        ASSERT_TRUE(card->running());

        ASSERT_TRUE(run.start()) << run.output();
        run.move(ASIDE_X, ASIDE_Y);
        run.key("F9");
        ASSERT_TRUE(run.wait_shown([&] {
            return run.at(ROW_FILL_X, ROW0_FILL_Y) == Rgb{255, 255, 255};
        })) << "F9 opens the window with the list";
        // The device takes silence before the first song: what it has so far comes first.
        const size_t before = read_text(dir + "/capture.raw").size();
        run.click(PLAY_X, PLAY_Y);
        run.move(ASIDE_X, ASIDE_Y);
        // All of it and a second more: the last song has ended by then.
        const size_t want = before + static_cast<size_t>((seconds + 1.0) * MIXER_RATE) * 4;
        ASSERT_TRUE(
            wait_until([&] { return read_text(dir + "/capture.raw").size() >= want; }, 60000))
            << "the capture never held the whole playlist";
        run.alt_x();
        EXPECT_GE(run.wait_exit(20), 0) << run.output();
        capture = read_pcm(dir + "/capture.raw", true);
    }

    std::unique_ptr<PacedCard> card;
    Pcm capture;
};

}   // namespace

TEST_F(MixerE2E, SongsComeOutAsDecodedAtTheMixersRateAndCleanAtOthers)
{
    GameRun run(nullptr);
    const std::string dir = run.folder();
    // Pan 0 at full volume: the left channel is the decode's own, the right one silent.
    const std::vector<Song> songs = {
        {"music", 44100, "2 sine 300-3000 pinknoise vol 0.4", 128, 0},
        {"low", 8000, "1.5 sine 440 vol 0.5", 32, 440},
        {"half", 22050, "1.5 sine 1000 vol 0.5", 64, 1000},
        {"high", 48000, "1.5 sine 3000 vol 0.5", 128, 3000},
    };
    play(run, songs, 255, 0);
    if (HasFatalFailure())
        return;
    ASSERT_GT(capture.frames(), 0u);

    // Where the sound starts: each song is then looked for from where the previous one ended.
    long from = 0;
    while (static_cast<size_t>(from) < capture.frames() && capture.left[from] == 0)
        from++;
    for (const Song &s : songs) {
        SCOPED_TRACE(s.name);
        const Pcm own = read_pcm(dir + "/" + s.name + ".raw", false);
        ASSERT_GT(own.frames(), static_cast<size_t>(s.rate));
        const size_t frames = own.frames() * MIXER_RATE / s.rate;   // at the mixer's rate
        // A tenth of a second at both ends is left out: it meets the songs on either side.
        const size_t edge = MIXER_RATE / 10;
        const size_t body = frames - 2 * edge;
        long start = -1;
        if (s.rate == MIXER_RATE) {
            const long at =
                find_in(capture.left, own.left, edge, from - MIXER_RATE / 2, from + MIXER_RATE);
            ASSERT_GE(at, 0) << "the song is not in the capture";
            start = at - static_cast<long>(edge);
        } else {
            start = tone_start(capture.left, from - MIXER_RATE / 5, s.tone_hz);
            ASSERT_GE(start, 0) << "the tone is not in the capture";
        }
        const size_t at = static_cast<size_t>(start) + edge;
        ASSERT_LE(at + body, capture.frames()) << "the capture ends inside the song";

        long loud_right = 0;
        for (size_t i = 0; i < body; i++)
            if (std::abs(capture.right[at + i]) > 1)
                loud_right++;
        EXPECT_EQ(loud_right, 0) << "pan 0 leaves the right channel silent";

        if (s.rate == MIXER_RATE) {
            // Sample for sample: the same values, within one step.
            long off = 0;
            size_t first_off = 0;
            for (size_t i = 0; i < body; i++)
                if (std::abs(capture.left[at + i] - own.left[edge + i]) > 1 && off++ == 0)
                    first_off = i;
            EXPECT_EQ(off, 0) << "of " << body << " frames; the first at " << first_off << ": "
                              << capture.left[at + first_off] << " for "
                              << own.left[edge + first_off];
        } else {
            // The pitch, and with it the speed: within 0.02 % of the decode's. The mixer itself,
            // stepping through a voice at another rate in 1/256 of a sample, was 0.95 % flat at
            // 8 kHz and 0.23 % at 48 kHz; the resampler is exact to far below that.
            const size_t own_edge = edge * s.rate / MIXER_RATE;
            const double want_hz =
                crossing_hz(own.left, own_edge, own.frames() - 2 * own_edge, s.rate);
            const double got_hz = crossing_hz(capture.left, at, body, MIXER_RATE);
            EXPECT_NEAR(got_hz, want_hz, want_hz * 0.0002) << "played at the wrong speed";
            // Clean: in every fifth of a second, what is not the tone lies as far below it as
            // in mpg123's decode (the encoder's own noise), within 3 dB. The mixer's
            // interpolation left about -45 dB, the nearest input sample about -20 dB.
            const size_t window = MIXER_RATE / 5, own_window = static_cast<size_t>(s.rate) / 5;
            double worst = -200, own_worst = -200;
            for (size_t w = 0; w + window <= body; w += window)
                worst =
                    std::max(worst, off_sine_db(capture.left, at + w, window, got_hz, MIXER_RATE));
            for (size_t w = own_edge; w + own_window <= own.frames() - own_edge; w += own_window)
                own_worst = std::max(own_worst,
                                     off_sine_db(own.left, w, own_window, want_hz, s.rate));
            EXPECT_LT(worst, own_worst + 3) << "the resampled tone is not as clean as decoded";
            std::printf("[ %s ] %d Hz: %.3f Hz for %.3f Hz (%+.4f %%), %.1f dB beside the tone "
                        "(decoded: %.1f dB)\n",
                        s.name, s.rate, got_hz, want_hz, 100 * (got_hz / want_hz - 1), worst,
                        own_worst);
        }
        from = start + static_cast<long>(frames);
    }
}

TEST_F(MixerE2E, VolumeAndPanStillApply)
{
    GameRun run(nullptr);
    const std::vector<Song> songs = {{"music", 44100, "2 sine 300-3000 pinknoise vol 0.4", 128, 0}};
    // Half the volume, all to the right.
    play(run, songs, 128, 255);
    if (HasFatalFailure())
        return;
    const Pcm own = read_pcm(run.folder() + "/music.raw", false);
    const size_t edge = MIXER_RATE / 10;
    const size_t body = own.frames() - 2 * edge;
    long from = 0;
    while (static_cast<size_t>(from) < capture.frames() && capture.right[from] == 0)
        from++;
    // Looked for at half the loudness: the decode halved stands in for the song.
    std::vector<int> half(own.right.size());
    for (size_t i = 0; i < half.size(); i++)
        half[i] = own.right[i] / 2;
    const long at = find_in(capture.right, half, edge, from - MIXER_RATE / 2, from + MIXER_RATE);
    ASSERT_GE(at, 0);
    ASSERT_LE(static_cast<size_t>(at) + body, capture.frames());
    const double ratio = rms(capture.right, at, body) / rms(own.right, edge, body);
    EXPECT_NEAR(ratio, 128.0 / 255.0, 0.01) << "volume 128 of 255 plays at half the loudness";
    EXPECT_EQ(rms(capture.left, at, body), 0.0) << "pan 255 leaves the left channel silent";
}
