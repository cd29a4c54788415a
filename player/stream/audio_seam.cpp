// SPDX-License-Identifier: MIT
// player/stream/audio_seam.cpp -- the real sound-library calls behind the seam.
#include "player/stream/audio_seam.h"

#include <algorithm>

#include <allegro.h>

namespace {

// The mixer's quality ([sound] quality, 2 unless set) is the cost of every sample it mixes.
// Its interpolation (2) only matters where a stream plays at another rate than the mixer's:
// at the mixer's own rate every position is a whole sample, and quality 1 mixes the very same
// values without computing the neighbour they would be blended with. The stream layer brings
// every song to the mixer's rate, so the mixer runs at quality 1; only a stream at another rate
// (a song the resampler could not take) would have it run at the configured one while it plays
// (one quality serves all voices).
int configured_quality = -1;   // what install_sound read, taken at the first stream
int resampled_streams = 0;     // streams playing now at another rate than the mixer's

bool resampled(int freq) { return freq != get_mixer_frequency(); }

void choose_quality()
{
    if (configured_quality < 0)
        configured_quality = get_mixer_quality();
    const int exact = configured_quality > 1 ? 1 : configured_quality;
    set_mixer_quality(resampled_streams > 0 ? configured_quality : exact);
}

AUDIOSTREAM *play_stream(int len, int bits, int stereo, int freq, int vol, int pan)
{
    if (resampled(freq))
        resampled_streams++;
    choose_quality();
    AUDIOSTREAM *stream = play_audio_stream(len, bits, stereo, freq, vol, pan);
    if (!stream && resampled(freq)) {
        resampled_streams--;
        choose_quality();
    }
    return stream;
}

void stop_stream(AUDIOSTREAM *stream)
{
    const bool was_resampled = stream && stream->samp && resampled(stream->samp->freq);
    stop_audio_stream(stream);
    if (was_resampled && resampled_streams > 0) {
        resampled_streams--;
        choose_quality();
    }
}

void adjust_stream(AUDIOSTREAM *stream, int vol, int pan, int freq, int loop)
{
    adjust_sample(stream->samp, vol, pan, freq, loop);
}

// Mirrors get_audio_stream_buffer: while the buffers of one half are all filled, it waits for
// the voice to cross into the other half (bufcount fragments make a half).
AudioWatch watch_stream(AUDIOSTREAM *stream)
{
    if (stream->bufnum != stream->active * stream->bufcount)
        return {stream->voice, 0, AUDIO_DUE_NOW};
    const int split = stream->len * stream->bufcount;
    return {stream->voice, split, stream->active == 0 ? AUDIO_DUE_FROM_SPLIT : AUDIO_DUE_BEFORE_SPLIT};
}

int mixer_rate()
{
    return digi_driver && digi_driver->id != DIGI_NONE ? get_mixer_frequency() : 0;
}

// get_audio_stream_buffer hands out the buffers of the half the voice does not play, one after
// the other (bufcount fragments make a half); bufnum counts them round both halves.
AudioPlace stream_place(AUDIOSTREAM *stream)
{
    if (!stream->locked)
        return {-1, 0};
    const int start =
        ((1 - stream->active) * stream->bufcount + stream->bufnum % stream->bufcount) * stream->len;
    return {start, 2 * stream->len * stream->bufcount};
}

// The ALSA driver keeps the device's buffer (alsa_numfrags periods, 5 unless configured)
// topped up, and mixes one period more ahead of it; buffer_size tells the period. Measured
// from the voice's position to the speaker, a card topped up once a beat holds about five and a
// half of those six periods, and a card that takes sound by blocking the writer (a sink paced
// through a pipe) about eight, a period in the pipe and one in flight more: counted as six
// and a half, both hear the next song within 35 ms of when it is named. Other drivers are taken
// to hold two periods.
int device_latency()
{
    if (!digi_driver || digi_driver->id == DIGI_NONE || !digi_driver->buffer_size)
        return 0;
    const int period = digi_driver->buffer_size();
    if (period <= 0)
        return 0;
#ifdef DIGI_ALSA
    if (digi_driver->id == DIGI_ALSA) {
        const int periods = get_config_int("sound", "alsa_numfrags", 5);
        return (std::max(1, periods) + 1) * period + period / 2;
    }
#endif
    return 2 * period;
}

}   // namespace

const AudioSeam allegro_audio_seam = {
    play_stream,   get_audio_stream_buffer, free_audio_stream_buffer, stop_stream,
    adjust_stream, watch_stream,            voice_get_position,       mixer_rate,
    stream_place,  device_latency,
};

// Spelled out rather than copied from allegro_audio_seam so both are constant-initialised and
// ready before any other file's static initialisers run.
AudioSeam audio_seam = {
    play_stream,   get_audio_stream_buffer, free_audio_stream_buffer, stop_stream,
    adjust_stream, watch_stream,            voice_get_position,       mixer_rate,
    stream_place,  device_latency,
};
