// SPDX-License-Identifier: MIT
// player/stream/mp3stream.cpp -- frame search, the two-half data window, the poll and the
// position, length and seek arithmetic.
#include "player/stream/mp3stream.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "player/stream/audio_seam.h"
#include "player/stream/frame_decoder.h"
#include "player/stream/frame_header.h"
#include "player/stream/resampler.h"

namespace {

enum class Resync { Found, EndOfData, Nothing };

constexpr int XING_TOC_ENTRIES = 100;
constexpr double XING_TOC_SCALE = 256.0;   // table entries are 1/256ths of the bytes

int channels_of(const Mp3Stream *s) { return s->stereo ? 2 : 1; }

int bytes_per_second(const Mp3Stream *s) { return s->freq * 2 * channels_of(s); }

int frame_bytes_out(const Mp3Stream *s) { return channels_of(s) * 2; }   // one stereo sample

bool resampled(const Mp3Stream *s) { return s->freq != s->out_freq; }

// The rate streams play at: the mixer's, so it never steps through a voice in fractions of a
// sample; a song's own while the sound library tells none (no sound), where nothing is heard.
int output_rate(int song_freq)
{
    const int mixer = audio_seam.mixer_rate ? audio_seam.mixer_rate() : 0;
    return mixer > 0 ? mixer : song_freq;
}

// Truncated, as the position and seek arithmetic has always used it: 26 for 1152 samples at
// 44100 Hz.
int ms_per_frame(const Mp3Stream *s)
{
    return static_cast<int>(static_cast<double>(s->frame_pcm_bytes) / bytes_per_second(s) * 1000.0);
}

uint32_t read_be32(const unsigned char *p) { return frame_header_word(p); }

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

// What the stream polled last waits for, for mp3stream_sound_wanted on any thread: one word, so
// it is never read half written. Bits 0-15 the voice (NO_WATCH: nothing to tell), 16-17 the
// AudioDue, 32-63 the split.
constexpr uint64_t NO_WATCH = 0xffff;
std::atomic<uint64_t> published{NO_WATCH};
const Mp3Stream *watched = nullptr;   // main thread only: whose watch is published

void publish_watch(const Mp3Stream *s)
{
    uint64_t word = NO_WATCH;
    if (s && s->audio && audio_seam.watch && audio_seam.position) {
        const AudioWatch w = audio_seam.watch(s->audio);
        if (w.voice >= 0 && w.voice < static_cast<int>(NO_WATCH) && w.split >= 0)
            word = static_cast<uint64_t>(w.voice) | static_cast<uint64_t>(w.due) << 16 |
                   static_cast<uint64_t>(static_cast<uint32_t>(w.split)) << 32;
    }
    watched = word == NO_WATCH ? nullptr : s;
    published = word;
}

void release_audio(Mp3Stream *s)
{
    if (watched == s)
        publish_watch(nullptr);   // before the voice goes: its number may be given out again
    if (s->audio)
        audio_seam.stop(s->audio);
    s->audio = nullptr;
}

// Decodes one frame into out, in the stream's own layout whatever the frame's (the decoder was
// told the layout at creation). A frame of another version or sampling frequency cannot be played
// by this audio stream at all, and in a stream that started otherwise it is most likely a stray
// sync word in damaged data, so it counts as undecodable.
bool decode_frame(Mp3Stream *s, const unsigned char *p, int available, unsigned char *out, int room,
                  int *produced, int *consumed)
{
    *produced = 0;
    *consumed = 0;
    FrameFacts f{};
    if (available < FRAME_HEADER_BYTES || !frame_header_parse(p, &f))
        return false;
    if (f.lsf != s->lsf || f.mpeg25 != s->mpeg25 || f.freq_index != s->freq_index)
        return false;
    return frame_decoder_decode(s->decoder, p, available, out, room, produced, consumed);
}

// The stretch of file bytes the Xing table divides: from the first frame on, as long as the
// header's byte count says, unless that disagrees with the file by more than a sixteenth (an
// edited or damaged file), when the rest of the file is taken instead. Small differences are
// tags behind the music, which the count rightly leaves out.
int64_t xing_span(const Mp3Stream *s, int64_t file_size)
{
    const int64_t rest = std::max<int64_t>(0, file_size - s->first_frame);
    const XingHeader *x = s->xing;
    if (!(x->flags & XING_BYTES) || x->bytes == 0)
        return rest;
    const int64_t bytes = x->bytes;
    const int64_t low = std::min(bytes, rest);
    return std::max(bytes, rest) - low > low / 16 ? rest : bytes;
}

bool has_xing_table(const Mp3Stream *s)
{
    return s->xing && (s->xing->flags & XING_FRAMES) && (s->xing->flags & XING_TOC) &&
           s->xing->frames > 0;
}

// The Xing table of contents maps time to bytes: entry i is the byte position, in 1/256ths of
// the span, at which i percent of the song's time has passed. Between entries the bytes are taken
// to grow evenly with time; past the last entry they run on to the end of the span.
int64_t xing_offset(const Mp3Stream *s, int64_t frame, int64_t file_size)
{
    const XingHeader &x = *s->xing;
    const double percent = std::clamp(100.0 * static_cast<double>(frame) / x.frames, 0.0, 100.0);
    const int i = std::min(XING_TOC_ENTRIES - 1, static_cast<int>(percent));
    const double here = x.toc[i];
    const double next = i + 1 < XING_TOC_ENTRIES ? x.toc[i + 1] : XING_TOC_SCALE;
    const double share = (here + (next - here) * (percent - i)) / XING_TOC_SCALE;
    return s->first_frame +
           static_cast<int64_t>(share * static_cast<double>(xing_span(s, file_size)));
}

// The inverse reading: the frame at which the table says a byte position is reached. Falling
// entries (no encoder writes them) leave the answer inside the song all the same.
int64_t xing_frame_at(const Mp3Stream *s, int64_t offset, int64_t file_size)
{
    const XingHeader &x = *s->xing;
    const int64_t span = xing_span(s, file_size);
    if (span <= 0)
        return 0;
    const double share = std::clamp(static_cast<double>(offset - s->first_frame) / span, 0.0, 1.0);
    const double mark = share * XING_TOC_SCALE;
    double percent = 100.0;
    for (int i = 0; i < XING_TOC_ENTRIES; ++i) {
        const double here = x.toc[i];
        const double next = i + 1 < XING_TOC_ENTRIES ? x.toc[i + 1] : XING_TOC_SCALE;
        if (mark < next) {
            percent = i + (next > here ? std::clamp((mark - here) / (next - here), 0.0, 1.0) : 0.0);
            break;
        }
    }
    return std::llround(percent / 100.0 * x.frames);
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
Resync resynchronise(Mp3Stream *s, const unsigned char *window, int window_len, unsigned char *out,
                     int room, int *produced, int *consumed)
{
    const int limit = std::min(window_len - s->cursor, MP3_RESYNC_WINDOW);
    for (int n = 0; n < limit; ++n) {
        if (qualifies(s, window, window_len, s->cursor, out, room, produced, consumed))
            return Resync::Found;
        ++s->cursor;
    }
    return s->cursor >= window_len ? Resync::EndOfData : Resync::Nothing;
}

enum class Fill { Full, Ended, Corrupt };

// Moves what the carry holds, as much as fits, into out from *produced on.
void take_carry(Mp3Stream *s, unsigned char *out, int size, int *produced)
{
    const int n = std::min(s->carry_len, size - *produced);
    if (n <= 0)
        return;
    memcpy(out + *produced, s->carry + s->carry_from, static_cast<size_t>(n));
    *produced += n;
    s->carry_from += n;
    s->carry_len -= n;
}

// The data of s has ended. A resampled song's last few samples are still inside the resampler
// (its delay): they are pushed out now, unless the song chained behind goes on through the
// resampler and brings them out itself. When the buffer has no room left for them they go into
// the carry, and the data ends at the next poll.
Fill data_ended(Mp3Stream *s, unsigned char *out, int size, int *produced)
{
    const Mp3Stream *next = s->successor;
    if (!resampled(s) || s->drained || (next && resampled(next) && next->out_freq == s->out_freq))
        return Fill::Ended;
    s->drained = true;
    const int unit = frame_bytes_out(s);
    const int want = resampler_drain_room(s->freq, s->out_freq) * unit;
    if (size - *produced >= want) {
        *produced += resampler_drain(s->out_freq, reinterpret_cast<short *>(out + *produced),
                                     (size - *produced) / unit) *
                     unit;
        return Fill::Ended;
    }
    s->carry_from = 0;
    s->carry_len = resampler_drain(s->out_freq, reinterpret_cast<short *>(s->carry),
                                   s->out_frame_bytes / unit) *
                   unit;
    take_carry(s, out, size, produced);
    return Fill::Full;
}

// Decodes frames of s into out from *produced on until size bytes are there (Full), the data
// has ended (Ended: the tail stays silent), or nothing decodable was found (Corrupt). When the
// current half is used up in joined mode, the other becomes current and this one wants data.
// Frames cut by the encoder's delay or padding give less than a frame, or nothing, and a
// resampled frame gives a varying count, so the buffer rarely ends on a frame's end: the frame
// that does not fit is decoded into the carry, and what did not fit is the start of the next
// buffer. The carry is empty whenever Ended is returned.
Fill decode_into(Mp3Stream *s, unsigned char *out, int size, int *produced)
{
    take_carry(s, out, size, produced);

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
    const bool convert = resampled(s);
    const int unit = frame_bytes_out(s);

    while (*produced < size) {
        if (window_len - s->cursor >= 3 && memcmp(window + s->cursor, "TAG", 3) == 0) {
            s->cursor += MP3_ID3V1_BYTES;
            frame_decoder_reset(s->decoder);
        }
        const int remaining = window_len - s->cursor;
        if (remaining <= 0)
            return data_ended(s, out, size, produced);
        if (s->taken > 0) {   // the decoder read this frame at creation
            s->cursor += s->taken;
            s->taken = 0;
            ++s->frames_decoded;
            continue;
        }
        int got = 0, used = 0;
        const bool fits = size - *produced >= s->out_frame_bytes;
        unsigned char *at = fits ? out + *produced : s->carry;
        const int room = fits ? size - *produced : s->out_frame_bytes;
        // A resampled frame is decoded at its own rate first.
        unsigned char *decoded = convert ? s->pcm : at;
        const int decoded_room = convert ? s->frame_pcm_bytes : room;
        if (!decode_frame(s, window + s->cursor, remaining, decoded, decoded_room, &got, &used)) {
            const Resync r =
                resynchronise(s, window, window_len, decoded, decoded_room, &got, &used);
            if (r == Resync::EndOfData)
                return data_ended(s, out, size, produced);
            if (r == Resync::Nothing)
                return Fill::Corrupt;
        }
        s->cursor += used;
        ++s->frames_decoded;
        if (convert && got > 0)
            got = resampler_run(s->freq, s->out_freq, reinterpret_cast<const short *>(s->pcm),
                                got / unit, reinterpret_cast<short *>(at), room / unit) *
                  unit;
        if (fits) {
            *produced += got;
        } else {
            s->carry_from = 0;
            s->carry_len = got;
            take_carry(s, out, size, produced);
        }
    }

    if (s->cursor >= s->half_len) {
        if (!joined)
            return data_ended(s, out, size, produced);   // the one half there is is used up
        s->selector = -s->selector;
        s->cursor -= s->half_len;
        s->other_wanted = true;
    }
    return Fill::Full;
}

// What is left to do once a stream's data has ended while it holds the audio stream (its last
// buffer handed over): stop at once when more data was due (the caller did not refill in time),
// else two silent buffers and the end.
int after_end(Mp3Stream *s)
{
    if (s->last_len == -1) {
        release_audio(s);
        return MP3_POLL_UNDERRUN;
    }
    s->drain_count = 2;
    return MP3_POLL_OK;
}

// Two streams share one audio stream when their sound comes out alike: every stream plays at
// the mixer's rate in stereo, so any two do while the sound library tells that rate.
bool continues(const Mp3Stream *s, const Mp3Stream *next)
{
    return next && next != s && !next->audio && next->out_freq == s->out_freq &&
           next->stereo == s->stereo;
}

// Milliseconds until the sample `at` bytes into the buffer get_buffer gave last reaches the
// speakers: the voice reaches it after the rest of what is queued before it, and the device
// holds what the voice has mixed a little longer. -1 when the sound library cannot tell.
int ms_until_heard(const Mp3Stream *s, int at)
{
    if (!audio_seam.place || !audio_seam.watch || !audio_seam.position)
        return -1;
    const AudioPlace place = audio_seam.place(s->audio);
    const int voice = audio_seam.watch(s->audio).voice;
    const int pos = voice < 0 ? -1 : audio_seam.position(voice);
    if (place.start < 0 || place.ring <= 0 || pos < 0 || s->out_freq <= 0)
        return -1;
    const long long target = (place.start + at / frame_bytes_out(s)) % place.ring;
    const long long ahead = (target - pos + place.ring) % place.ring;
    const long long device = audio_seam.latency ? std::max(0, audio_seam.latency()) : 0;
    return static_cast<int>((ahead + device) * 1000 / s->out_freq);
}

// The data of s has ended in the buffer out (produced bytes of it filled): the successor fills
// the rest and takes the audio stream over, so the next song follows without a pause. At
// another rate it goes on through the resampler that still holds the last samples of s.
int hand_on(Mp3Stream *s, unsigned char *out, int size, int produced)
{
    Mp3Stream *next = s->successor;
    s->successor = nullptr;
    next->first_sound_ms = ms_until_heard(s, produced);
    const Fill f = decode_into(next, out, size, &produced);
    hand_over(s, out, size);
    next->audio = s->audio;
    s->audio = nullptr;
    next->frames_per_audio_buffer = s->frames_per_audio_buffer;
    next->audio_bytes = s->audio_bytes;
    next->asked_bytes = s->asked_bytes;
    next->volume = s->volume;
    next->pan = s->pan;
    next->drain_count = 0;
    if (f == Fill::Corrupt)
        release_audio(next);   // its own next poll says it is not playing, and the player moves on
    else if (f == Fill::Ended)
        after_end(next);
    return MP3_POLL_FINISHED;
}

}   // namespace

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
        break;
    }
    // Mono and stereo frames may alternate in one legal file, and its first frame says nothing
    // of the rest: every stream plays in stereo, mono frames on both channels, so a stereo frame
    // anywhere keeps its two channels.
    // The trial took the Info frame for a frame of silence, as it is to anything but the library
    // reading it; playing, the library reads it and trims the song by it.
    if (first < 0 || !frame_decoder_set_gapless(decoder, true) ||
        !frame_decoder_set_channels(decoder, 2)) {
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
    s->stereo = true;
    s->bits = MP3_SAMPLE_BITS;
    s->lsf = facts.lsf;
    s->mpeg25 = facts.mpeg25;
    s->freq_index = facts.freq_index;
    s->first_frame = first;
    s->bitrate = facts.bitrate;
    s->frame_bytes = facts.length + FRAME_HEADER_BYTES;
    s->frames_decoded = 0;
    s->drain_count = 0;
    s->audio = nullptr;
    // In the stream's layout, not the trial's (which decoded the first frame as it is).
    s->frame_pcm_bytes = facts.samples * 2 * channels_of(s);
    s->out_freq = output_rate(s->freq);
    s->out_frame_bytes = s->frame_pcm_bytes;
    s->first_sound_ms = -1;
    if (resampled(s)) {
        // A song the resampler cannot take (no memory) plays at its own rate, as without sound.
        if (resampler_prepare(s->freq, s->out_freq, facts.samples))
            s->pcm = new (std::nothrow) unsigned char[static_cast<size_t>(s->frame_pcm_bytes)];
        if (s->pcm)
            s->out_frame_bytes =
                std::max(resampler_room(s->freq, s->out_freq, facts.samples),
                         resampler_drain_room(s->freq, s->out_freq)) *
                frame_bytes_out(s);
        else
            s->out_freq = s->freq;
    }
    s->carry = new (std::nothrow) unsigned char[static_cast<size_t>(s->out_frame_bytes)];
    if (!s->carry) {
        mp3stream_destroy(s);
        return nullptr;
    }
    s->carry_from = 0;
    s->carry_len = 0;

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

    // The decoder was reset when its layout was set: no state of the trial is left. An Info frame
    // gives no sound, and reading it the library keeps a copy of its table of contents, which
    // allocates: it is given the frame now, while allocating is allowed, and the first poll steps
    // over it. Any other first frame is decoded when played, like the rest.
    int produced = 0, consumed = 0;
    if (frame_decoder_decode(decoder, data + first, len - first, trial, MP3_TRIAL_BYTES, &produced,
                             &consumed) &&
        produced == 0)
        s->taken = consumed;
    else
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
    delete[] stream->carry;
    delete[] stream->pcm;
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
    // Sized by time, not bytes: a byte count that holds a third of a second at 44.1 kHz stereo
    // holds seconds at 8 kHz, and all of it is heard before a seek or the next song. The time
    // is counted at the rate the audio stream plays at, in frames of the song's sample count.
    const int64_t frame_samples = stream->frame_pcm_bytes / frame_bytes_out(stream);
    const int64_t want = static_cast<int64_t>(MP3_AUDIO_BUFFER_MS) * stream->out_freq / 1000;
    const int by_time = static_cast<int>((want + frame_samples - 1) / frame_samples);
    frames = std::min(frames, std::max(1, by_time));
    // One poll must not run past the end of both halves while more data is due, or a legal file
    // would stop with an underrun the caller could not prevent. Only high bitrates at 16 kHz and
    // below, played at their own rate, can get there; for them the buffer holds fewer frames.
    // Two frames more may go into one buffer: the Info frame and the first frame cut by the
    // encoder's delay give little.
    if (stream->last_len == -1) {
        FrameFacts f{};
        f.lsf = stream->lsf;
        f.freq = stream->freq;
        const int64_t fit = stream->half_len / frame_max_bytes(f) - 2;
        const int64_t fit_out = fit * stream->out_freq / stream->freq;
        frames = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(frames, fit_out)));
    }
    const int samples = static_cast<int>(frames * frame_samples);
    AUDIOSTREAM *audio = audio_seam.play(samples, MP3_SAMPLE_BITS, stream->stereo ? 1 : 0,
                                         stream->out_freq, volume, pan);
    if (!audio)
        return -1;
    stream->frames_per_audio_buffer = frames;
    stream->audio_bytes = samples * frame_bytes_out(stream);
    stream->asked_bytes = buffer_bytes;
    stream->audio = audio;
    stream->drain_count = 0;
    stream->volume = volume;
    stream->pan = pan;
    stream->first_sound_ms = -1;   // a stream started on its own is heard as soon as it can be
    if (resampled(stream))
        resampler_clear();
    publish_watch(stream);
    return 0;
}

void mp3stream_stop(Mp3Stream *stream)
{
    if (stream && stream->audio)
        release_audio(stream);
}

bool mp3stream_is_playing(const Mp3Stream *stream) { return stream && stream->audio; }

namespace {

int poll_once(Mp3Stream *stream)
{
    Mp3Stream *s = stream;
    if (!s || !s->audio)
        return MP3_POLL_NOT_PLAYING;
    unsigned char *out = static_cast<unsigned char *>(audio_seam.get_buffer(s->audio));
    if (!out)
        return MP3_POLL_OK;
    const int size = s->audio_bytes;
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

    int produced = 0;
    const Fill f = decode_into(s, out, size, &produced);
    if (f == Fill::Corrupt) {
        hand_over(s, out, size);
        release_audio(s);
        return MP3_POLL_CORRUPT;
    }
    if (f == Fill::Ended && s->last_len != -1 && continues(s, s->successor))
        return hand_on(s, out, size, produced);
    hand_over(s, out, size);
    return f == Fill::Ended ? after_end(s) : MP3_POLL_OK;
}

}   // namespace

int mp3stream_poll(Mp3Stream *stream)
{
    Mp3Stream *heir = stream ? stream->successor : nullptr;
    const int r = poll_once(stream);
    // The sound stays with the stream, or the next song took it over.
    Mp3Stream *holder = stream && stream->audio ? stream : heir && heir->audio ? heir : nullptr;
    if (holder)
        publish_watch(holder);
    else if (watched && (watched == stream || watched == heir))
        publish_watch(nullptr);
    return r;
}

int mp3stream_sound_wanted()
{
    const uint64_t word = published;
    const int voice = static_cast<int>(word & NO_WATCH);
    if (voice == static_cast<int>(NO_WATCH))
        return -1;
    const auto due = static_cast<AudioDue>((word >> 16) & 3);
    if (due == AUDIO_DUE_NOW)
        return 1;
    const int split = static_cast<int>(static_cast<uint32_t>(word >> 32));
    int (*const position)(int) = audio_seam.position;
    if (!position)
        return -1;   // a stand-in put in place since
    const int pos = position(voice);
    return (due == AUDIO_DUE_FROM_SPLIT ? pos >= split : pos < split) ? 1 : 0;
}

int mp3stream_sound_progress()
{
    const int voice = static_cast<int>(published.load() & NO_WATCH);
    int (*const position)(int) = audio_seam.position;
    if (voice == static_cast<int>(NO_WATCH) || !position)
        return -1;
    return position(voice);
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

void mp3stream_restart_data(Mp3Stream *stream)
{
    if (!stream)
        return;
    // The cursor at the end of the current half: the joined window built at the next hand-back
    // then starts decoding exactly where the new block begins, and the half flips after it as in
    // normal play. A fresh decoder, because nothing of the old data's state belongs to the new.
    stream->cursor = stream->half_len;
    stream->other_wanted = true;
    stream->last_len = -1;
    stream->drain_count = 0;
    stream->carry_len = 0;   // the old place's sound
    stream->taken = 0;
    stream->drained = false;
    frame_decoder_reset(stream->decoder);
}

void mp3stream_restart_audio(Mp3Stream *stream)
{
    if (!stream || !stream->audio)
        return;
    const int bytes = stream->frames_per_audio_buffer * stream->frame_pcm_bytes;
    release_audio(stream);
    mp3stream_play(stream, bytes, stream->volume, stream->pan);
}

bool mp3stream_chain(Mp3Stream *stream, Mp3Stream *next)
{
    if (!stream)
        return false;
    stream->successor = continues(stream, next) ? next : nullptr;
    return stream->successor != nullptr;
}

void mp3stream_set_frame_table(Mp3Stream *stream, const XingHeader &table)
{
    if (!stream || stream->xing || !(table.flags & XING_FRAMES) || table.frames == 0)
        return;
    stream->xing = new (std::nothrow) XingHeader(table);
    if (stream->xing)
        stream->total_frames = static_cast<int>(std::min<uint32_t>(table.frames, INT_MAX));
}

void mp3stream_set_position_bytes(Mp3Stream *stream, int offset)
{
    if (!stream)
        return;
    // The file size is not known here, so the table is read against the Xing byte count; for a
    // file that disagrees with its count, or a header without one, the seek and this reading may
    // part a little, and without a count there is nothing better than the first frame's size.
    if (has_xing_table(stream) && (stream->xing->flags & XING_BYTES) && stream->xing->bytes > 0) {
        const int64_t size = stream->first_frame + static_cast<int64_t>(stream->xing->bytes);
        const int64_t frame = xing_frame_at(stream, std::max(0, offset), size);
        stream->frames_decoded = static_cast<int>(std::min<int64_t>(frame, INT_MAX));
        return;
    }
    stream->frames_decoded = std::max(0, offset) / stream->frame_bytes;
}

int mp3stream_get_bitrate(const Mp3Stream *stream) { return stream ? stream->bitrate : 0; }

int mp3stream_get_position_secs(const Mp3Stream *stream)
{
    if (!stream)
        return 0;
    const double ms = static_cast<double>(stream->frames_decoded) * stream->frame_pcm_bytes /
                      bytes_per_second(stream) * 1000.0;
    return static_cast<int>(static_cast<int64_t>(ms) / 1000);
}

int64_t mp3stream_get_position_us(const Mp3Stream *stream)
{
    if (!stream || bytes_per_second(stream) <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<double>(stream->frames_decoded) *
                                stream->frame_pcm_bytes / bytes_per_second(stream) * 1e6);
}

int mp3stream_get_length_secs(const Mp3Stream *stream, int file_size)
{
    if (!stream)
        return 0;
    const int64_t frames = stream->total_frames != -1
                               ? stream->total_frames
                               : std::max(0, file_size) / stream->frame_bytes;
    return static_cast<int>(ms_per_frame(stream) * frames / 1000);
}

int mp3stream_seek_msecs(const Mp3Stream *stream, int msecs, int file_size)
{
    const int mpf = stream ? ms_per_frame(stream) : 0;
    if (mpf <= 0 || msecs < 0)
        return -1;
    const int64_t frame = msecs / mpf;
    const int64_t frames = stream->total_frames != -1
                               ? stream->total_frames
                               : std::max(0, file_size) / stream->frame_bytes;
    if (frame >= frames)
        return -1;

    const int64_t size = std::max(0, file_size);
    if (has_xing_table(stream) && frame < stream->xing->frames) {
        // A table that does not rise (damaged or hostile) or a count that disagrees with the
        // file could point past its end; the reader must still get a place inside it.
        return static_cast<int>(std::clamp<int64_t>(xing_offset(stream, frame, size), 0, size));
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
    stream->volume = std::clamp(volume, 0, 255);
    stream->pan = std::clamp(pan, 0, 255);
    audio_seam.adjust(stream->audio, stream->volume, stream->pan, speed, 1);
}
