// SPDX-License-Identifier: MIT
// player/stream/audio_seam.h -- the sound-library calls the stream layer plays through.
//
// The layer calls the sound library only through audio_seam, so a test can put a recording
// stand-in in its place and run the layer without a sound card, and then put the real one back.
#pragma once

struct AUDIOSTREAM;   // Allegro's audio stream; the layer only passes it around

// When get_buffer will next give a buffer, told by the position of the stream's voice alone:
// another thread (the one that mixes) can check it without touching the stream, which only the
// main thread changes.
enum AudioDue { AUDIO_DUE_NOW, AUDIO_DUE_FROM_SPLIT, AUDIO_DUE_BEFORE_SPLIT };
struct AudioWatch {
    int voice;   // -1: the stream cannot be watched
    int split;   // the sample where the stream's two halves meet
    AudioDue due;
};

struct AudioPlace {
    int start;   // -1: not told
    int ring;
};

struct AudioSeam {
    // play_audio_stream: len samples per buffer, bits 16, stereo 0/1, freq Hz, vol and pan 0..255.
    AUDIOSTREAM *(*play)(int len, int bits, int stereo, int freq, int vol, int pan);
    // get_audio_stream_buffer: the next buffer to fill, or none while the stream needs nothing.
    void *(*get_buffer)(AUDIOSTREAM *stream);
    // free_audio_stream_buffer: hands the buffer given by get_buffer back, filled.
    void (*free_buffer)(AUDIOSTREAM *stream);
    // stop_audio_stream: stops output and frees the stream.
    void (*stop)(AUDIOSTREAM *stream);
    // adjust_sample on the stream's sample: volume, pan, relative frequency (1000 normal), loop.
    void (*adjust)(AUDIOSTREAM *stream, int vol, int pan, int freq, int loop);
    // What to watch until get_buffer gives the next buffer. Null: streams cannot be watched,
    // and whoever feeds them polls on a timer.
    AudioWatch (*watch)(AUDIOSTREAM *stream);
    // voice_get_position: the voice's sample, -1 while it does not play. Any thread.
    int (*position)(int voice);
    // get_mixer_frequency: the rate every voice is mixed at; 0 while the sound library mixes
    // nothing (no sound). Null or 0: streams play at their songs' own rates.
    int (*mixer_rate)();
    // Where the buffer get_buffer gave last starts in the stream's sample, and the length of
    // that whole sample (both halves), in samples. Null: not told.
    AudioPlace (*place)(AUDIOSTREAM *stream);
    // Samples at the mixer's rate between the voices' position and the speakers, with the
    // sound device's buffer full: what the mixer has mixed and the device not yet played.
    // Null: not told.
    int (*latency)();
};

extern const AudioSeam allegro_audio_seam;   // the real calls
extern AudioSeam audio_seam;                 // what the layer calls; starts as allegro_audio_seam
