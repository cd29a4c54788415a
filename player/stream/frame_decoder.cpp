// SPDX-License-Identifier: MIT
// player/stream/frame_decoder.cpp -- the frame decoder contract answered by libmpg123 in feed mode.
#include "player/stream/frame_decoder.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include <mpg123.h>

struct FrameDecoder {
    mpg123_handle *handle;
    FrameFacts facts;
    int channels;   // channels every frame comes out with, or 0 for each frame's own
    bool gapless;   // the Info frame read and the encoder's delay and padding cut
};

namespace {

bool library_ready = false;

// Every rate the three MPEG versions use, so the library never converts.
constexpr long RATES[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};

// Gapless: the library reads the Info frame (giving no sound for it) and cuts the encoder's
// delay and padding it describes; else the Info frame is decoded as the frame of silence it
// also is, and every frame comes out whole. The flags survive mpg123_open_feed.
bool set_trimming(mpg123_handle *h, bool gapless)
{
    const long on = gapless ? MPG123_GAPLESS : MPG123_IGNORE_INFOFRAME;
    const long off = gapless ? MPG123_IGNORE_INFOFRAME : MPG123_GAPLESS;
    return mpg123_param(h, MPG123_REMOVE_FLAGS, off, 0.0) == MPG123_OK &&
           mpg123_param(h, MPG123_ADD_FLAGS, on, 0.0) == MPG123_OK;
}

// Output in 16-bit samples at every rate, with the decoder's channels (0: each frame's own) and
// trimming, then a fresh feed. The flags survive mpg123_open_feed, so a reset keeps them.
bool configure(const FrameDecoder *d)
{
    mpg123_handle *h = d->handle;
    const int channels = d->channels;
    const long layout = channels == 1 ? MPG123_MONO_MIX : channels == 2 ? MPG123_FORCE_STEREO : 0;
    if (mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_FORCE_MONO | MPG123_FORCE_STEREO, 0.0) !=
            MPG123_OK ||
        !set_trimming(h, d->gapless))
        return false;
    // NO_RESYNC: given a frame it rejects, the library must fail rather than hunt for sync inside
    // the bytes we handed it and decode some other "frame" from the middle of our data.
    const long flags = MPG123_NO_READAHEAD | MPG123_NO_RESYNC | MPG123_QUIET | layout;
    if (mpg123_param(h, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK)
        return false;
    if (mpg123_format_none(h) != MPG123_OK)
        return false;
    const int options = channels == 1   ? MPG123_MONO
                        : channels == 2 ? MPG123_STEREO
                                        : MPG123_MONO | MPG123_STEREO;
    for (long rate : RATES)
        if (mpg123_format(h, rate, options, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
    return mpg123_open_feed(h) == MPG123_OK;
}

}   // namespace

FrameDecoder *frame_decoder_create()
{
    if (!library_ready) {
        if (mpg123_init() != MPG123_OK)
            return nullptr;
        library_ready = true;
    }
    FrameDecoder *d = new (std::nothrow) FrameDecoder{};
    if (!d)
        return nullptr;
    int err = MPG123_OK;
    // The library's own choice of decoder (the fastest this CPU runs). Its output differs from the
    // generic C decoder by at most one LSB, which nobody hears; a reference decode made in the
    // same process gets the same choice and matches exactly.
    d->handle = mpg123_new(nullptr, &err);
    if (!d->handle || !configure(d)) {
        frame_decoder_destroy(d);
        return nullptr;
    }
    return d;
}

void frame_decoder_destroy(FrameDecoder *decoder)
{
    if (!decoder)
        return;
    if (decoder->handle)
        mpg123_delete(decoder->handle);
    delete decoder;
}

bool frame_decoder_set_channels(FrameDecoder *decoder, int channels)
{
    if (channels != 1 && channels != 2)
        return false;
    decoder->channels = channels;
    if (!configure(decoder))
        return false;
    // The library makes its working room for a channel mode the first time it meets a frame of
    // that mode. One silent frame of each, decoded now, makes it all before playing starts, so a
    // file that switches modes later costs no allocation then.
    static unsigned char silent[417];
    for (const unsigned char mode : {0x04, 0xc4}) {   // stereo, mono: 128 kbit/s at 44.1 kHz
        memset(silent, 0, sizeof silent);
        const unsigned char header[] = {0xff, 0xfb, 0x90, mode};
        memcpy(silent, header, sizeof header);
        static unsigned char pcm[4608];
        int produced = 0, consumed = 0;
        frame_decoder_decode(decoder, silent, sizeof silent, pcm, sizeof pcm, &produced, &consumed);
    }
    frame_decoder_reset(decoder);
    return true;
}

bool frame_decoder_set_gapless(FrameDecoder *decoder, bool on)
{
    decoder->gapless = on;
    const bool done = set_trimming(decoder->handle, on);
    frame_decoder_reset(decoder);
    return done;
}

void frame_decoder_reset(FrameDecoder *decoder)
{
    // Reopening the feed drops buffered input, the bit reservoir and the synthesis history; the
    // feeder's buffer pool is kept, so this does not allocate.
    mpg123_open_feed(decoder->handle);
}

bool frame_decoder_decode(FrameDecoder *decoder, const unsigned char *frame, int available,
                          unsigned char *out, int out_room, int *produced, int *consumed)
{
    *produced = 0;
    *consumed = 0;
    if (available < FRAME_HEADER_BYTES || !frame_header_parse(frame, &decoder->facts))
        return false;
    const int total = decoder->facts.length + FRAME_HEADER_BYTES;
    if (total > available)
        return false;
    if (mpg123_feed(decoder->handle, frame, static_cast<size_t>(total)) != MPG123_OK) {
        frame_decoder_reset(decoder);
        return false;
    }
    int written = 0;
    for (;;) {
        off_t num = 0;
        unsigned char *audio = nullptr;
        size_t bytes = 0;
        const int r = mpg123_decode_frame(decoder->handle, &num, &audio, &bytes);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(decoder->handle, &rate, &channels, &encoding);
            const int wanted = decoder->channels ? decoder->channels : decoder->facts.channels;
            if (encoding != MPG123_ENC_SIGNED_16 || channels != wanted) {
                memset(out, 0, static_cast<size_t>(written));
                frame_decoder_reset(decoder);
                return false;
            }
            continue;
        }
        if (r == MPG123_NEED_MORE)
            break;
        if (r != MPG123_OK || bytes > static_cast<size_t>(out_room - written)) {
            memset(out, 0, static_cast<size_t>(written));   // a failed frame leaves no sound behind
            frame_decoder_reset(decoder);
            return false;
        }
        if (bytes > 0)
            memcpy(out + written, audio, bytes);
        written += static_cast<int>(bytes);
    }
    // With read-ahead off, a frame always comes out at once (as silence when its bit reservoir is
    // missing), cut short where it holds delay or padding. Nothing out is then one of two things.
    // The library took the frame and made no sound of it: the Info frame, or a frame wholly
    // delay or padding; that frame is done. Or it kept our bytes for later, which would shift
    // every following frame: start clean instead. Only kept bytes are still in its input buffer.
    if (written == 0) {
        long kept = 0;
        double unused = 0.0;
        if (mpg123_getstate(decoder->handle, MPG123_BUFFERFILL, &kept, &unused) != MPG123_OK ||
            kept != 0) {
            frame_decoder_reset(decoder);
            return false;
        }
    }
    *produced = written;
    *consumed = total;
    return true;
}

const FrameFacts &frame_decoder_facts(const FrameDecoder *decoder) { return decoder->facts; }
