// SPDX-License-Identifier: MIT
// tests/player/stream/stream_support.h -- what the stream tests share: the generated MP3 files,
// frame surgery on them, a plain libmpg123 reference decode, and a recording stand-in for the
// sound library behind audio_seam.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/stream/audio_seam.h"
#include "player/stream/mp3stream.h"

using Bytes = std::vector<unsigned char>;
using Pcm = std::vector<int16_t>;

// Folder holding the files make_mp3s.sh made (once per build, shared by test processes; read
// only): cbr.mp3 (44.1 kHz stereo
// 128k, 6 s of 440 Hz), small.mp3 (1 s), vbr.mp3 (-V2 with a Xing header), m2.mp3 (22.05 kHz
// mono), m25.mp3 (8 kHz), tone.wav (the signal cbr.mp3 was made from), seek_cbr.mp3 and
// seek_vbr.mp3 (30 s: silence, noise, sweep; 128k and -V0), switch_mono.mp3 and
// switch_stereo.mp3 (4 s each, no Info frame, no bit reservoir), vbr_noxing.mp3 and
// vbr_noxing_silent_start.mp3 (30 s, -V 4 without a Xing header; the second starts with 1 s of
// silence).
const std::string &mp3_dir();
std::string mp3_path(const char *name);
Bytes read_file(const std::string &path);
void write_file(const std::string &path, const Bytes &bytes);
// A path for a scratch file in a folder of this process's own, removed at exit.
std::string scratch_path(const char *name);

// Offsets of the frames of a plain file (after an ID3v2 tag, up to a trailing "TAG" or the end),
// each confirmed by its successor; a cut-off last frame is not counted.
std::vector<int> frame_offsets(const Bytes &file);
// Whole frames [from, to) of a plain file (numbered as frame_offsets counts them).
struct FrameRun {
    const Bytes *file;
    int from, to;
};
// The runs one after another: frames of different encodings spliced at frame boundaries.
Bytes splice_frames(const std::vector<FrameRun> &runs);
// The file behind an ID3v2 tag of n bytes, header included (zeros inside).
Bytes behind_id3v2(int n, const Bytes &file);
// Junk of a fixed pseudo-random pattern.
Bytes junk(int n, uint32_t seed);

// The whole byte range decoded by libmpg123 as one stream, in signed 16-bit stereo at the file's
// own rate: every frame whole, the Info frame as a frame of silence (reference_decode), or as
// `mpg123 -s` plays it, the encoder's delay and padding trimmed by what the Info frame says
// (gapless_decode).
Pcm reference_decode(const Bytes &data);
Pcm gapless_decode(const Bytes &data);

// The recording stand-in for the sound library.
struct StandIn {
    AUDIOSTREAM stream;
    int len, bits, stereo, freq, vol, pan;   // what play was asked for
    int plays, stops, adjusts;
    int adj_vol, adj_pan, adj_freq, adj_loop;
    bool refuse_play;    // play returns none
    bool give_buffers;   // get_buffer hands out a buffer
    bool record;         // free_buffer appends the buffer, as signed samples, to recorded
    int mixer_rate;      // what the sound library says it mixes at; 0 (the start): nothing
    int buffers;         // buffers handed back
    std::vector<uint16_t> buffer;
    Pcm recorded;
};
extern StandIn stand_in;

// Puts the stand-in behind audio_seam for the life of the object, then the real calls back.
class StandInAudio {
public:
    StandInAudio();
    ~StandInAudio();
    StandInAudio(const StandInAudio &) = delete;
    StandInAudio &operator=(const StandInAudio &) = delete;
};

// Plays an in-memory file through the stream level exactly as song_feed does with a file: blocks
// of 32768 bytes, refilled before each poll.
struct MemoryFeeder {
    Bytes data;
    size_t pos = 0;
    std::vector<int> refills;   // n given to each mp3stream_free_buffer
    Mp3Stream *stream = nullptr;

    explicit MemoryFeeder(Bytes bytes);
    ~MemoryFeeder();
    bool open();                    // mp3stream_create from the first block
    int feed(bool refill = true);   // one pass: refill if wanted (and allowed), then poll
    // Passes until a result other than 0, at most max_polls; returns that result (0 if none).
    int run(int max_polls = 100000);
};

// Signal-to-noise ratio in dB of got against want, over count samples from the given offsets.
double snr_db(const Pcm &want, size_t want_from, const Pcm &got, size_t got_from, size_t count);
// Samples of a 16-bit WAV file made by sox (header skipped).
Pcm read_wav_samples(const std::string &path);
