// SPDX-License-Identifier: MIT
// player/stream/audio_seam.cpp -- the real sound-library calls behind the seam.
#include "player/stream/audio_seam.h"

#include <allegro.h>

namespace {

void adjust_stream(AUDIOSTREAM *stream, int vol, int pan, int freq, int loop)
{
    adjust_sample(stream->samp, vol, pan, freq, loop);
}

}   // namespace

const AudioSeam allegro_audio_seam = {
    play_audio_stream, get_audio_stream_buffer, free_audio_stream_buffer,
    stop_audio_stream, adjust_stream,
};

// Spelled out rather than copied from allegro_audio_seam so both are constant-initialised and
// ready before any other file's static initialisers run.
AudioSeam audio_seam = {
    play_audio_stream, get_audio_stream_buffer, free_audio_stream_buffer,
    stop_audio_stream, adjust_stream,
};
