// SPDX-License-Identifier: MIT
// player/stream/frame_header.h -- the four bytes that start an MPEG audio Layer III frame.
//
// The stream layer finds frames with these routines and never lets the decoder library hunt for
// sync on its own: what counts as a frame, and how long it is, is decided here, so damaged data
// and stray sync words are treated the same way whichever decoder sits behind the layer.
#pragma once

#include <cstdint>

// What one frame header says. Filled by frame_header_parse; the decoder hands the same record out
// after each decode.
struct FrameFacts {
    int length;          // bytes after the 4-byte header (side info, CRC and main data)
    int layer;           // 3: the header test accepts nothing else
    int lsf;             // 1 for MPEG-2 and MPEG-2.5, the lower sampling frequencies
    int mpeg25;          // 1 for MPEG-2.5 (11025, 12000, 8000 Hz)
    int mode;            // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int channels;        // 1 for mono, else 2
    int freq_index;      // 0..2 into the sampling-frequency table of the version
    int bitrate_index;   // 1..14 into the bitrate table of the version
    int padding;         // 1 when the frame carries one extra byte
    int freq;            // Hz
    int bitrate;         // bits per second
    int samples;         // samples per channel: 1152, or 576 at the lower frequencies
};

constexpr int FRAME_HEADER_BYTES = 4;

// Big-endian word of the four bytes at p.
uint32_t frame_header_word(const unsigned char *p);

// True when the four bytes at p start a Layer III frame: 11 sync bits, a version that is not
// reserved, layer III, a bitrate index other than free format (0) and 15, and a sampling-frequency
// index other than 3.
bool frame_header_valid(const unsigned char *p);

// Fills facts from the header at p. False, with facts untouched, when the header test fails.
bool frame_header_parse(const unsigned char *p, FrameFacts *facts);

// The largest frame, header included, that a stream of this version and sampling frequency can
// hold: bitrate index 14 with padding.
int frame_max_bytes(const FrameFacts &facts);
