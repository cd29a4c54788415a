// SPDX-License-Identifier: MIT
// player/stream/resampler.cpp -- see the header.
#include "player/stream/resampler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <syn123.h>

namespace {

syn123_handle *handle = nullptr;
int handle_in = 0, handle_out = 0;   // the rates the handle is set up for; 0 before the first
float *float_in = nullptr;           // one frame, stereo
float *float_out = nullptr;          // its output
int in_room = 0, out_room = 0;       // stereo samples each holds

// The same channels, mode and smoothing at every call: changing any of them would clear the
// history that carries one song into the next.
constexpr int CHANNELS = 2;
constexpr int DIRTY = 0;    // the normal mode: the dirty one costs SINAD where a song is clean
constexpr int SMOOTH = 0;   // made no difference measured at a switch of rates

bool grow(float **buf, int *room, int want)
{
    if (want <= *room)
        return true;
    float *bigger = new (std::nothrow) float[static_cast<size_t>(want) * CHANNELS];
    if (!bigger)
        return false;
    delete[] *buf;
    *buf = bigger;
    *room = want;
    return true;
}

bool use_rates(int in_rate, int out_rate)
{
    if (in_rate == handle_in && out_rate == handle_out)
        return true;
    if (syn123_setup_resample(handle, in_rate, out_rate, CHANNELS, DIRTY, SMOOTH) != SYN123_OK) {
        handle_in = handle_out = 0;
        return false;
    }
    handle_in = in_rate;
    handle_out = out_rate;
    return true;
}

// in: stereo float samples already in float_in.
int resample_into(int in_rate, int out_rate, int frames, short *out, int room)
{
    if (!handle || frames <= 0 || frames > in_room || !use_rates(in_rate, out_rate))
        return 0;
    const int most = resampler_room(in_rate, out_rate, frames);
    if (most > out_room || most > room)
        return 0;
    const size_t got = syn123_resample(handle, float_out, float_in, static_cast<size_t>(frames));
    size_t written = 0;
    syn123_conv(out, MPG123_ENC_SIGNED_16, got * CHANNELS * sizeof(short), float_out,
                MPG123_ENC_FLOAT_32, got * CHANNELS * sizeof(float), &written, nullptr, nullptr);
    return static_cast<int>(written / (CHANNELS * sizeof(short)));
}

}   // namespace

bool resampler_prepare(int in_rate, int out_rate, int frame_samples)
{
    if (in_rate <= 0 || out_rate <= 0 || frame_samples <= 0)
        return false;
    if (!handle) {
        int err = SYN123_OK;
        handle = syn123_new(out_rate, CHANNELS, MPG123_ENC_FLOAT_32, 0, &err);
        if (!handle)
            return false;
    }
    const int history = static_cast<int>(syn123_resample_history(in_rate, out_rate, DIRTY));
    const int in_want = std::max(frame_samples, history);
    const int out_want = std::max(resampler_room(in_rate, out_rate, frame_samples),
                                  resampler_drain_room(in_rate, out_rate));
    return out_want > 0 && grow(&float_in, &in_room, in_want) &&
           grow(&float_out, &out_room, out_want);
}

int resampler_room(int in_rate, int out_rate, int frame_samples)
{
    return static_cast<int>(
        syn123_resample_count(in_rate, out_rate, static_cast<size_t>(frame_samples)));
}

int resampler_run(int in_rate, int out_rate, const short *in, int frames, short *out, int room)
{
    if (frames <= 0 || frames > in_room)
        return 0;
    size_t written = 0;
    syn123_conv(float_in, MPG123_ENC_FLOAT_32, static_cast<size_t>(in_room) * CHANNELS * sizeof(float),
                const_cast<short *>(in), MPG123_ENC_SIGNED_16,
                static_cast<size_t>(frames) * CHANNELS * sizeof(short), &written, nullptr, nullptr);
    return resample_into(in_rate, out_rate, frames, out, room);
}

int resampler_drain(int out_rate, short *out, int room)
{
    if (!handle || handle_in <= 0)
        return 0;
    const int in_rate = handle_in;
    const int history = static_cast<int>(syn123_resample_history(in_rate, out_rate, DIRTY));
    if (history > in_room)
        return 0;
    memset(float_in, 0, static_cast<size_t>(history) * CHANNELS * sizeof(float));
    return resample_into(in_rate, out_rate, history, out, room);
}

void resampler_clear()
{
    if (!handle || handle_in <= 0)
        return;
    // The library clears the history when anything but the rates changes: the smoothing there
    // and back. Its filters feed back on themselves, so silence fed through (as resampler_drain
    // does) leaves a trace of what came before; this leaves none.
    if (syn123_setup_resample(handle, handle_in, handle_out, CHANNELS, DIRTY, !SMOOTH) != SYN123_OK ||
        syn123_setup_resample(handle, handle_in, handle_out, CHANNELS, DIRTY, SMOOTH) != SYN123_OK)
        handle_in = handle_out = 0;   // set up afresh at the next run
}

int resampler_drain_room(int in_rate, int out_rate)
{
    const size_t history = syn123_resample_history(in_rate, out_rate, DIRTY);
    return static_cast<int>(syn123_resample_count(in_rate, out_rate, history));
}
