// player/stream/mp3stream.cpp -- frame search, the two-half data window, the poll and the
// position, length and seek arithmetic.
#include "player/stream/mp3stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "player/stream/audio_seam.h"
#include "player/stream/frame_decoder.h"
#include "player/stream/frame_header.h"

namespace {

enum class Resync { Found, EndOfData, Nothing };

int channels_of(const Mp3Stream *s)
{
    return s->stereo ? 2 : 1;
}

int bytes_per_second(const Mp3Stream *s)
{
    return s->freq * 2 * channels_of(s);
}

// Truncated, as the position and seek arithmetic has always used it: 26 for 1152 samples at
// 44100 Hz.
int ms_per_frame(const Mp3Stream *s)
{
    return static_cast<int>(static_cast<double>(s->frame_pcm_bytes) / bytes_per_second(s) * 1000.0);
}

uint32_t read_be32(const unsigned char *p)
{
    return frame_header_word(p);
}

// Reads the Xing header of the first frame at data[first] into x. False when there is none. Every
// field it flags must lie inside the block; a header cut short is no header.
bool read_xing(const unsigned char *data, int len, int first, const FrameFacts &f, XingHeader *x)
{
    int offset;
    if (!f.lsf)
        offset = f.channels == 2 ? 36 : 21;
    else
        offset = f.channels == 2 ? 21 : 13;
    int at = first + offset;
    if (at > len - 8 || memcmp(data + at, "Xing", 4) != 0)
        return false;
    at += 4;
    *x = XingHeader{};
    x->flags = read_be32(data + at);
    at += 4;
    x->quality = -1;
    if (x->flags & XING_FRAMES) {
        if (at > len - 4)
            return false;
        x->frames = read_be32(data + at);
        at += 4;
    }
    if (x->flags & XING_BYTES) {
        if (at > len - 4)
            return false;
        x->bytes = read_be32(data + at);
        at += 4;
    }
    if (x->flags & XING_TOC) {
        if (at > len - 100)
            return false;
        memcpy(x->toc, data + at, 100);
        at += 100;
    }
    if (x->flags & XING_QUALITY) {
        if (at > len - 4)
            return false;
        x->quality = static_cast<int32_t>(read_be32(data + at));
    }
    return true;
}

// The sound library takes unsigned samples: invert each sample's top bit, then hand it over.
void hand_over(Mp3Stream *s, unsigned char *out, int size)
{
    uint16_t *samples = reinterpret_cast<uint16_t *>(out);
    const int count = size / 2;
    for (int i = 0; i < count; ++i)
        samples[i] ^= 0x8000u;
    audio_seam.free_buffer(s->audio);
}

void release_audio(Mp3Stream *s)
{
    audio_seam.stop(s->audio);
    s->audio = nullptr;
}

// Decodes one frame and insists it fits the audio stream: the same version, sampling frequency
// and channel count as the first frame. A stray sync word in damaged data can look like a frame
// of another format, and its PCM would neither fit the buffer nor play at the right speed.
bool decode_frame(Mp3Stream *s, const unsigned char *p, int available, unsigned char *out,
                  int room, int *produced, int *consumed)
{
    if (!frame_decoder_decode(s->decoder, p, available, out, room, produced, consumed))
        return false;
    const FrameFacts &f = frame_decoder_facts(s->decoder);
    if (f.lsf == s->lsf && f.mpeg25 == s->mpeg25 && f.freq_index == s->freq_index &&
        f.channels == channels_of(s))
        return true;
    memset(out, 0, static_cast<size_t>(*produced));
    frame_decoder_reset(s->decoder);
    *produced = 0;
    *consumed = 0;
    return false;
}

// A position qualifies as a fresh start when a frame decodes there from a reset decoder and the
// next frame's position lies outside the window or passes the header test.
bool qualifies(Mp3Stream *s, const unsigned char *window, int window_len, int pos,
               unsigned char *out, int room, int *produced, int *consumed)
{
    if (window_len - pos < FRAME_HEADER_BYTES || !frame_header_valid(window + pos))
        return false;
    frame_decoder_reset(s->decoder);
    if (!decode_frame(s, window + pos, window_len - pos, out, room, produced, consumed))
        return false;
    const int next = pos + *consumed;
    if (next <= window_len - FRAME_HEADER_BYTES && !frame_header_valid(window + next)) {
        memset(out, 0, static_cast<size_t>(*produced));   // keep the buffer's tail silent
        return false;
    }
    return true;
}

// Scans from cursor for a fresh start after a frame failed to decode. On Found, cursor is at the
// frame and produced/consumed describe its decode.
Resync resynchronise(Mp3Stream *s, const unsigned char *window, int window_len,
                     unsigned char *out, int room, int *produced, int *consumed)
{
    const int limit = std::min(window_len - s->cursor, MP3_RESYNC_WINDOW);
    for (int n = 0; n < limit; ++n) {
        if (qualifies(s, window, window_len, s->cursor, out, room, produced, consumed))
            return Resync::Found;
        ++s->cursor;
    }
    return s->cursor >= window_len ? Resync::EndOfData : Resync::Nothing;
}

// The data has ended: the partly filled buffer goes out with its silent tail. More data was
// expected when last_len is -1, so the caller failed to refill in time.
int end_of_data(Mp3Stream *s, unsigned char *out, int size)
{
    hand_over(s, out, size);
    if (s->last_len == -1) {
        release_audio(s);
        return MP3_POLL_UNDERRUN;
    }
    s->drain_count = 2;
    return MP3_POLL_OK;
}

}  // namespace

Mp3Stream *mp3stream_create(const unsigned char *data, int len, bool last_block)
{
    if (!data || len <= 0)
        return nullptr;
    FrameDecoder *decoder = frame_decoder_create();
    if (!decoder)
        return nullptr;

    // The first frame must decode and be confirmed by the header behind it, so a stray sync
    // pattern in a tag or in junk is not taken for the start of the music.
    static unsigned char trial[MP3_TRIAL_BYTES];
    const int window = std::min(len, MP3_SEARCH_WINDOW);
    int first = -1;
    int trial_bytes = 0;
    FrameFacts facts{};
    for (int i = 0; i + FRAME_HEADER_BYTES <= window; ++i) {
        if (!frame_header_valid(data + i))
            continue;
        frame_decoder_reset(decoder);
        int produced = 0, consumed = 0;
        if (!frame_decoder_decode(decoder, data + i, window - i, trial, MP3_TRIAL_BYTES, &produced,
                                  &consumed))
            continue;
        const FrameFacts &f = frame_decoder_facts(decoder);
        if (f.length <= 0)
            continue;
        const int next = i + f.length + FRAME_HEADER_BYTES;
        if (next <= window - FRAME_HEADER_BYTES && !frame_header_valid(data + next))
            continue;
        first = i;
        facts = f;
        trial_bytes = produced;
        break;
    }
    if (first < 0) {
        frame_decoder_destroy(decoder);
        return nullptr;
    }

    Mp3Stream *s = new (std::nothrow) Mp3Stream{};
    if (!s) {
        frame_decoder_destroy(decoder);
        return nullptr;
    }
    s->decoder = decoder;
    s->buf1 = new (std::nothrow) unsigned char[len];
    s->buf2 = new (std::nothrow) unsigned char[len];
    s->joined = new (std::nothrow) unsigned char[2 * static_cast<size_t>(len)];
    if (!s->buf1 || !s->buf2 || !s->joined) {
        mp3stream_destroy(s);
        return nullptr;
    }
    memcpy(s->buf1, data, static_cast<size_t>(len));
    memset(s->buf2, 0, static_cast<size_t>(len));
    memset(s->joined, 0, 2 * static_cast<size_t>(len));

    s->cursor = first;
    s->selector = 1;
    s->half_len = len;
    s->other_wanted = true;   // so the caller refills the second half at once
    s->last_len = last_block ? len : -1;

    s->freq = facts.freq;
    s->stereo = facts.channels == 2;
    s->bits = MP3_SAMPLE_BITS;
    s->lsf = facts.lsf;
    s->mpeg25 = facts.mpeg25;
    s->freq_index = facts.freq_index;
    s->bitrate = facts.bitrate;
    s->frame_bytes = facts.length + FRAME_HEADER_BYTES;
    s->frames_decoded = 0;
    s->drain_count = 0;
    s->audio = nullptr;
    s->frame_pcm_bytes = trial_bytes > 0 ? trial_bytes : facts.samples * 2 * facts.channels;

    XingHeader xing{};
    if (read_xing(data, len, first, facts, &xing)) {
        s->xing = new (std::nothrow) XingHeader(xing);
        if (!s->xing) {
            mp3stream_destroy(s);
            return nullptr;
        }
    }
    s->total_frames = -1;
    if (s->xing && (s->xing->flags & XING_FRAMES))
        s->total_frames = static_cast<int>(std::min<uint32_t>(s->xing->frames, INT_MAX));

    // Start playing from a clean decoder, not from the state the trial left.
    frame_decoder_reset(decoder);
    return s;
}

void mp3stream_destroy(Mp3Stream *stream)
{
    if (!stream)
        return;
    if (stream->audio)
        release_audio(stream);
    delete[] stream->buf1;
    delete[] stream->buf2;
    delete[] stream->joined;
    delete stream->xing;
    frame_decoder_destroy(stream->decoder);
    delete stream;
}

int mp3stream_play(Mp3Stream *stream, int buffer_bytes, int volume, int pan)
{
    if (!stream)
        return -1;
    if (stream->audio)
        return 0;
    int frames = buffer_bytes / stream->frame_pcm_bytes;
    if (frames <= 0)
        return -1;
    // One poll must not run past the end of both halves while more data is due, or a legal file
    // would stop with an underrun the caller could not prevent. Only high bitrates at 16 kHz and
    // below can get there; for them the buffer holds fewer frames.
    if (stream->last_len == -1) {
        FrameFacts f{};
        f.lsf = stream->lsf;
        f.freq = stream->freq;
        const int fit = stream->half_len / frame_max_bytes(f);
        frames = std::max(1, std::min(frames, fit));
    }
    const int samples = frames * stream->frame_pcm_bytes / channels_of(stream) / 2;
    AUDIOSTREAM *audio = audio_seam.play(samples, MP3_SAMPLE_BITS, stream->stereo ? 1 : 0,
                                         stream->freq, volume, pan);
    if (!audio)
        return -1;
    stream->frames_per_audio_buffer = frames;
    stream->audio = audio;
    stream->drain_count = 0;
    return 0;
}

void mp3stream_stop(Mp3Stream *stream)
{
    if (stream && stream->audio)
        release_audio(stream);
}

bool mp3stream_is_playing(const Mp3Stream *stream)
{
    return stream && stream->audio;
}

int mp3stream_poll(Mp3Stream *stream)
{
    Mp3Stream *s = stream;
    if (!s || !s->audio)
        return MP3_POLL_NOT_PLAYING;
    unsigned char *out = static_cast<unsigned char *>(audio_seam.get_buffer(s->audio));
    if (!out)
        return MP3_POLL_OK;
    const int size = s->frames_per_audio_buffer * s->frame_pcm_bytes;
    memset(out, 0, static_cast<size_t>(size));

    if (s->drain_count > 0) {
        // Two silent buffers after the last data: when the second is asked for, the sound library
        // has moved on to the first, so everything audible has been played.
        hand_over(s, out, size);
        if (--s->drain_count == 0) {
            release_audio(s);
            return MP3_POLL_FINISHED;
        }
        return MP3_POLL_OK;
    }

    const bool joined = !s->other_wanted;
    const unsigned char *window;
    int window_len;
    if (joined) {
        window = s->joined;
        window_len = s->last_len == -1 ? 2 * s->half_len : s->half_len + s->last_len;
    } else {
        window = s->selector > 0 ? s->buf1 : s->buf2;
        window_len = s->last_len == -1 ? s->half_len : s->last_len;
    }

    int produced = 0;
    while (produced < size) {
        if (window_len - s->cursor >= 3 && memcmp(window + s->cursor, "TAG", 3) == 0) {
            s->cursor += MP3_ID3V1_BYTES;
            frame_decoder_reset(s->decoder);
        }
        const int remaining = window_len - s->cursor;
        if (remaining <= 0)
            return end_of_data(s, out, size);
        int got = 0, used = 0;
        if (!decode_frame(s, window + s->cursor, remaining, out + produced, size - produced, &got,
                          &used)) {
            const Resync r = resynchronise(s, window, window_len, out + produced, size - produced,
                                           &got, &used);
            if (r == Resync::EndOfData)
                return end_of_data(s, out, size);
            if (r == Resync::Nothing) {
                hand_over(s, out, size);
                release_audio(s);
                return MP3_POLL_CORRUPT;
            }
        }
        s->cursor += used;
        produced += got;
        ++s->frames_decoded;
    }
    hand_over(s, out, size);

    if (s->cursor >= s->half_len) {
        if (joined) {
            // The current half is used up: the other one becomes current and this one wants data.
            s->selector = -s->selector;
            s->cursor -= s->half_len;
            s->other_wanted = true;
        } else if (s->last_len == -1) {
            release_audio(s);
            return MP3_POLL_UNDERRUN;
        } else {
            s->drain_count = 2;
        }
    }
    return MP3_POLL_OK;
}

unsigned char *mp3stream_get_buffer(Mp3Stream *stream)
{
    if (!stream || !stream->other_wanted || stream->last_len != -1)
        return nullptr;
    return stream->selector > 0 ? stream->buf2 : stream->buf1;
}

void mp3stream_free_buffer(Mp3Stream *stream, int n)
{
    if (!stream || !stream->other_wanted)
        return;
    stream->other_wanted = false;
    // Anything but -1 is a byte count, and cannot exceed the half it was written into.
    stream->last_len = n == -1 ? -1 : std::clamp(n, 0, stream->half_len);
    const unsigned char *current = stream->selector > 0 ? stream->buf1 : stream->buf2;
    const unsigned char *other = stream->selector > 0 ? stream->buf2 : stream->buf1;
    memcpy(stream->joined, current, static_cast<size_t>(stream->half_len));
    memcpy(stream->joined + stream->half_len, other, static_cast<size_t>(stream->half_len));
}

void mp3stream_set_position_bytes(Mp3Stream *stream, int offset)
{
    if (stream)
        stream->frames_decoded = std::max(0, offset) / stream->frame_bytes;
}

int mp3stream_get_bitrate(const Mp3Stream *stream)
{
    return stream ? stream->bitrate : 0;
}

int mp3stream_get_position_secs(const Mp3Stream *stream)
{
    if (!stream)
        return 0;
    const double ms = static_cast<double>(stream->frames_decoded) * stream->frame_pcm_bytes /
                      bytes_per_second(stream) * 1000.0;
    return static_cast<int>(static_cast<int64_t>(ms) / 1000);
}

int mp3stream_get_length_secs(const Mp3Stream *stream, int file_size)
{
    if (!stream)
        return 0;
    const int64_t frames =
        stream->total_frames != -1 ? stream->total_frames : std::max(0, file_size) / stream->frame_bytes;
    return static_cast<int>(ms_per_frame(stream) * frames / 1000);
}

int mp3stream_seek_msecs(const Mp3Stream *stream, int msecs, int file_size)
{
    const int mpf = stream ? ms_per_frame(stream) : 0;
    if (mpf <= 0 || msecs < 0)
        return -1;
    const int64_t frame = msecs / mpf;
    const int64_t frames =
        stream->total_frames != -1 ? stream->total_frames : std::max(0, file_size) / stream->frame_bytes;
    if (frame >= frames)
        return -1;

    const XingHeader *x = stream->xing;
    const int64_t size = std::max(0, file_size);
    if (x && (x->flags & XING_FRAMES) && (x->flags & XING_TOC) && frame < x->frames) {
        const int64_t total = x->frames;
        int64_t mark[100];
        for (int i = 0; i < 100; ++i)
            mark[i] = x->toc[i] * total / 256;
        int i = 0;
        while (i < 100 && frame > mark[i])
            ++i;
        if (i == 100)
            return static_cast<int>(size);
        const int64_t lo = size * i / 100;
        const int64_t hi = i < 99 ? size * (i + 1) / 100 : size - 1;
        const int64_t next = i < 99 ? mark[i + 1] : total - 1;
        if (next == mark[i])
            return static_cast<int>(lo);
        const int64_t offset = (frame - mark[i]) * (hi - lo) / (next - mark[i]) + lo;
        // A table that does not rise (damaged or hostile) could point before the start or past
        // the end of the file; the reader must still get a place inside it.
        return static_cast<int>(std::clamp<int64_t>(offset, 0, size));
    }
    // A Xing count larger than the file can put the offset past the end, where reading just ends.
    return static_cast<int>(std::min<int64_t>(frame * stream->frame_bytes, INT_MAX));
}

int mp3stream_seek_secs(const Mp3Stream *stream, int secs, int file_size)
{
    if (secs < 0 || secs > INT_MAX / 1000)
        return -1;
    return mp3stream_seek_msecs(stream, secs * 1000, file_size);
}

void mp3stream_adjust(Mp3Stream *stream, int volume, int pan, int speed)
{
    if (!stream || !stream->audio)
        return;
    audio_seam.adjust(stream->audio, std::clamp(volume, 0, 255), std::clamp(pan, 0, 255), speed, 1);
}
