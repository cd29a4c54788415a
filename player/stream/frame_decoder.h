// SPDX-License-Identifier: MIT
// player/stream/frame_decoder.h -- one Layer III frame in, its PCM out, over libmpg123.
//
// The stream layer finds frame boundaries itself (frame_header.h) and hands the decoder exactly one
// frame at a time. The decoder must not second-guess that: no resampling, no channel conversion
// unless asked for (frame_decoder_set_channels), and output from the first frame fed instead of
// waiting for a second one to confirm the stream. What the bit reservoir gives right after a
// reset (main data that lived in frames before it) is the library's business: it decodes such
// frames as silence.
//
// Trimming is the one exception, and only when asked for (frame_decoder_set_gapless): the
// library then reads LAME's Info frame and gives no sound for it, and cuts the encoder's delay
// from the first frames and its padding from the last, so a song sounds exactly as long as what
// was encoded. It counts frames from the last reset and learns the song's length only from the
// Info frame: after a reset anywhere else it knows neither, and every frame from there on comes
// out whole, the padding of the last one included.
#pragma once

#include "player/stream/frame_header.h"

struct FrameDecoder;   // opaque: the library handle and the facts of the last frame

// A fresh decoder, or none when the library cannot make one. Allocates; call before playing.
FrameDecoder *frame_decoder_create();
void frame_decoder_destroy(FrameDecoder *decoder);   // none is allowed

// From now on every frame comes out with this many channels (1 or 2), whatever its own: a stereo
// frame mixed down to (L + R) / 2, a mono frame on both channels. Set once, before playing: the
// library sizes its output buffer for the layout at the next decode, and a layout that never
// changes never costs an allocation later, where frames switching between mono and stereo would
// otherwise have the buffer remade at every switch. Resets the decoder. False when the library
// refuses or channels is neither 1 nor 2.
bool frame_decoder_set_channels(FrameDecoder *decoder, int channels);

// Trimming by the Info frame on or off (off when created). Resets the decoder. False when the
// library refuses.
bool frame_decoder_set_gapless(FrameDecoder *decoder, bool on);

// Discards all state (bit reservoir, synthesis history) as if newly created. Allocates nothing.
void frame_decoder_reset(FrameDecoder *decoder);

// Decodes the frame starting at frame, with available bytes readable from there, writing 16-bit
// signed interleaved samples to out (out_room bytes of room). On success returns true and sets
// produced (PCM bytes written: a whole frame's, or less or none where trimming cut it) and
// consumed (the frame's whole length). Fails when the header test fails, the frame is longer
// than available, its PCM would not fit in out_room, or the library rejects it or holds it back;
// after a failure out holds nothing from it and the decoder has been reset, so the next call
// starts clean. Reading an Info frame with trimming on, the library keeps a copy of its table of
// contents: the one decode that allocates (100 bytes, freed at the next reset).
bool frame_decoder_decode(FrameDecoder *decoder, const unsigned char *frame, int available,
                          unsigned char *out, int out_room, int *produced, int *consumed);

// Facts of the frame last given to frame_decoder_decode (valid once its header test passed).
const FrameFacts &frame_decoder_facts(const FrameDecoder *decoder);
