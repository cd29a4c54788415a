// SPDX-License-Identifier: MIT
// tests/support/captured_sound.cpp -- see the header.
#include "support/captured_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/e2e.h"

namespace {

// One 50 ms slice of the left channel: loud when its mean square is at least 300², and hz
// estimated from its zero crossings.
struct Window {
    bool loud;
    double hz;
};

// A twentieth of a second: 2205 frames at 44100 Hz.
int window_frames(int rate) { return rate / 20; }

std::vector<Window> windows(const std::string &raw_path, int rate, size_t from_window)
{
    const std::string raw = read_text(raw_path);
    // Four bytes per frame, two per channel; a trailing partial frame is dropped.
    const size_t frames = raw.size() / 4;   // unsigned 16-bit stereo
    const size_t len = static_cast<size_t>(window_frames(rate));
    std::vector<Window> out;
    // Only whole windows count, so a partly written last window is skipped until it fills.
    for (size_t w = from_window; (w + 1) * len <= frames; w++) {
        double energy = 0;
        int crossings = 0, prev = 0;
        for (size_t i = 0; i < len; i++) {
            const int v = captured_left(raw, w * len + i);
            energy += static_cast<double>(v) * v;
            // A sample counts as negative or not, so 0 sits with the positives; the first sample
            // only seeds prev.
            if (i > 0 && (prev < 0) != (v < 0))
                crossings++;
            prev = v;
        }
        // Each crossing is half a period and a window lasts 1/20 s, so crossings × 10 gives hertz:
        // 88 crossings make 880 Hz.
        out.push_back({energy / static_cast<double>(len) >= 300.0 * 300.0, crossings * 10.0});
    }
    return out;
}

// The tolerance scales with the tone: 440 Hz matches anything within ±29.3 Hz.
bool near(double measured, double hz) { return std::abs(measured - hz) < hz / 15; }

}   // namespace

std::string alsa_capture_config(const std::string &capture_path, int rate)
{
    // Samples go to the file unsigned, 16-bit and stereo, which is the layout windows() and
    // captured_left() decode.
    return "\n[sound]\ndigi_card = ALSA\nalsa_device = file:'" + capture_path +
           "',raw\nsound_freq = " + std::to_string(rate) +
           "\nsound_bits = 16\nsound_stereo = 1\n";
}

std::string classify(const std::string &raw_path, const std::vector<Tone> &tones, int rate)
{
    std::string kinds;
    for (const Window &w : windows(raw_path, rate, 0)) {
        // A loud window takes the letter of the first listed tone it is near; loud windows that
        // match no tone stay X.
        char k = w.loud ? 'X' : 'S';
        for (const Tone &t : tones)
            if (w.loud && near(w.hz, t.hz)) {
                k = t.letter;
                break;
            }
        kinds += k;
    }
    return kinds;
}

int windows_of(const std::string &raw_path, double hz, size_t from_window, int rate)
{
    int found = 0;
    for (const Window &w : windows(raw_path, rate, from_window))
        if (w.loud && near(w.hz, hz))
            found++;
    return found;
}

size_t windows_in(const std::string &raw_path, int rate)
{
    // Uses the same frame and window arithmetic as windows(), without decoding the samples.
    return read_text(raw_path).size() / 4 / static_cast<size_t>(window_frames(rate));
}

int count_of(const std::string &kinds, char k)
{
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), k));
}

std::vector<SoundRun> runs_of(const std::string &kinds)
{
    std::vector<SoundRun> runs;
    for (size_t i = 0; i < kinds.size(); i++) {
        // A new run starts whenever the letter changes: "SSAAS" gives S from 0 for 2, A from 2 for
        // 2, and S from 4 for 1.
        if (runs.empty() || runs.back().kind != kinds[i])
            runs.push_back({kinds[i], i, 0});
        runs.back().len++;
    }
    return runs;
}

int captured_left(const std::string &raw, size_t f)
{
    // Little-endian unsigned, recentred on zero: the bytes 0x00 0x80 give 0.
    return (static_cast<unsigned char>(raw[f * 4]) |
            static_cast<unsigned char>(raw[f * 4 + 1]) << 8) -
           32768;
}

size_t tone_onset(const std::string &raw, size_t from, double hz_low, double hz_high, int rate)
{
    const size_t frames = raw.size() / 4;
    // At 44100 Hz with 440 and 880 Hz, half periods are 50.1 and 25.1 frames, so between ≈ 37.6.
    // Crossings closer together than that count as the higher tone.
    const double between = (rate / hz_low + rate / hz_high) / 4;   // half periods, averaged
    size_t last_cross = from, run_from = 0;
    int short_run = 0;
    for (size_t f = from + 1; f < frames; f++) {
        if ((captured_left(raw, f - 1) < 0) == (captured_left(raw, f) < 0))
            continue;
        // A crossing whose earlier sample is exactly 0 never counts toward a run.
        if (static_cast<double>(f - last_cross) < between && captured_left(raw, f - 1) != 0) {
            // The run's start is the crossing just before its first short gap.
            if (short_run++ == 0)
                run_from = last_cross;
            if (short_run >= 40)
                return run_from;
        } else {
            short_run = 0;
        }
        last_cross = f;
    }
    // 0 also stands for "not found", which cannot be told apart from an onset at frame 0.
    return 0;
}

double sox_hz(const std::string &raw_path, size_t from, size_t len, int rate)
{
    const size_t frames = static_cast<size_t>(window_frames(rate));
    char cmd[512];
    snprintf(cmd, sizeof cmd,
             "sox -t raw -r %d -e unsigned -b 16 -c 2 '%s' -n trim %zus %zus remix 1 stat 2>&1 | "
             "awk '/Rough   frequency/ {print $3}'",
             rate, raw_path.c_str(), from * frames, len * frames);
    // Windows are turned into frame counts for sox's trim. atof yields 0 when the command prints
    // no frequency.
    return atof(run_capture(cmd).c_str());
}

bool capture_goes_quiet(const std::string &raw_path, int timeout_ms)
{
    long long size = -1;
    // The lambda reports quiet only when the size equals the previous poll's, 500 ms earlier.
    // Because size starts at -1, the first poll never does.
    return wait_until(
        [&] {
            const long long now = static_cast<long long>(read_text(raw_path).size());
            const bool still = now == size;
            size = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return still;
        },
        timeout_ms);
}
