// SPDX-License-Identifier: MIT
// player/stream/mp3stream.h -- an MP3 file's data, held in memory, turned into a playing audio
// stream without threads.
//
// The caller hands the file over in blocks (two halves of half_len bytes, refilled in turn) and
// polls once per main-loop pass; the poll decodes frames only when the sound library asks for a
// buffer, and never more than one buffer's worth. This level never touches files (song.h does).
// Everything is allocated by mp3stream_create; playing allocates nothing (but for the
// resampler's switch to another rate where a chained song at another rate takes over).
//
// Owns: every Mp3Stream it creates, and the audio stream of each while it plays. Callers read the
// fields freely (the player shows position and bitrate, tests look inside) but change them only
// through the functions below.
#pragma once

#include <cstdint>

struct AUDIOSTREAM;
struct FrameDecoder;

constexpr int MP3_SEARCH_WINDOW = 28672;   // leading bytes of the first block searched for a frame
constexpr int MP3_RESYNC_WINDOW = 16384;   // positions scanned for a new frame after a failed one
constexpr int MP3_TRIAL_BYTES = 8192;      // PCM room for the trial decode of the first frame
constexpr int MP3_ID3V1_BYTES = 128;       // an ID3v1 tag, skipped where a frame should start
constexpr int MP3_SAMPLE_BITS = 16;        // every stream plays 16-bit samples
// Sound per audio buffer, whatever the rate: long enough that a main-loop pass that comes late
// (a busy machine, a slow redraw) still refills in time. What is queued is never heard as a
// delay: a seek makes the audio stream anew, and the next song is handed the same stream.
// Whole frames' worth of samples, so it is rounded up to the next frame.
constexpr int MP3_AUDIO_BUFFER_MS = 250;

// Poll results.
constexpr int MP3_POLL_OK = 0;             // nothing to report (also when no buffer was wanted)
constexpr int MP3_POLL_FINISHED = 1;       // the song has just played out; the audio stream is gone
constexpr int MP3_POLL_NOT_PLAYING = -1;   // no audio stream: never played, stopped or finished
constexpr int MP3_POLL_CORRUPT = -2;       // nothing decodable within the resync window; stopped
constexpr int MP3_POLL_UNDERRUN = -3;      // the data ran out while more was expected; stopped

// XingHeader flag bits: which fields follow the flags.
constexpr uint32_t XING_FRAMES = 1;
constexpr uint32_t XING_BYTES = 2;
constexpr uint32_t XING_TOC = 4;
constexpr uint32_t XING_QUALITY = 8;

// The variable-bitrate header some encoders put inside the first frame.
struct XingHeader {
    uint32_t flags;           // XING_* bits
    uint32_t frames;          // frames in the file (XING_FRAMES)
    uint32_t bytes;           // bytes in the file (XING_BYTES)
    int32_t quality;          // encoder quality (XING_QUALITY), else -1
    unsigned char toc[100];   // table of contents (XING_TOC)
};

struct Mp3Stream {
    unsigned char *buf1;     // data half; starts as a copy of the first block
    unsigned char *buf2;     // the other data half
    unsigned char *joined;   // current half followed by the other half (2 x half_len)
    int cursor;              // offset of the next frame inside the window the poll decodes from
    int selector;            // +1 while buf1 is the current half, -1 while buf2 is
    int half_len;            // length of the first block; every later one but the last as well
    bool other_wanted;       // the half that is not current is used up and wants new data
    int last_len;            // -1 while more data follows, else valid bytes of the final block
    FrameDecoder *decoder;   // decoder state
    XingHeader *xing;        // none when the first frame has no Xing header
    int frame_pcm_bytes;     // PCM bytes one frame decodes to, unless trimming cuts it
    int frame_bytes;         // byte length of the first frame, header included
    int bitrate;             // bits per second of the first frame
    int frames_decoded;      // frames decoded so far: the position counter
    int total_frames;        // Xing frame count, or -1
    AUDIOSTREAM *audio;      // present while playing
    int freq;                // sampling frequency in Hz
    bool stereo;             // always: a mono frame sounds on both channels, and a file whose
                             //   frames change mode keeps its stereo ones
                             // freq is the song's own rate: position, length and seek count in
                             //   its frames; what the audio stream gets is at out_freq
    int bits;                // 16
    int frames_per_audio_buffer;   // each audio buffer holds this many frames' PCM; set by
                                   //   mp3stream_play
    int drain_count;               // silent buffers still to hand over after the data ended
    int lsf;                       // first frame's version (MPEG-2/2.5) and sampling-frequency
    int mpeg25;                    //   index: a frame that differs in these would play at the
    int freq_index;                //   wrong speed and is treated as undecodable
    int first_frame;               // file offset of the first frame: the Xing table counts from it
    int volume, pan;               // as the last play asked, for an audio stream made anew
    Mp3Stream *successor;          // not owned: the next song, taking over the audio stream
                                   //   the moment this one's data ends (mp3stream_chain)
    int asked_bytes;               // the buffer bytes the last play asked for
    int out_freq;                  // the rate the audio stream plays at: the mixer's, or freq
                                   //   while the sound library tells none
    unsigned char *pcm;            // one frame's decode on its way to the resampler (while
                                   //   freq differs from out_freq), else none
    int out_frame_bytes;           // PCM bytes one frame gives at out_freq, at most
    int audio_bytes;               // PCM bytes of each audio buffer; set by mp3stream_play
    bool drained;                  // the data ended and the resampler gave out its last samples
    int first_sound_ms;            // a successor that took the audio stream over: milliseconds
                                   //   from that poll until its first sample reaches the
                                   //   speakers; -1 when the sound library cannot tell
    unsigned char *carry;          // one frame's PCM room at out_freq (and the resampler's
                                   //   last samples): a frame decoded when the audio buffer had
                                   //   less room left, kept for the next buffer
    int carry_from, carry_len;     // the carry's bytes still to hand over
    int taken;                     // bytes at the cursor the decoder has read already (an Info
                                   //   frame, at creation), else 0
};

// A stream over the first block of a file (len bytes, copied), or none when no Layer III frame
// confirmed by the next header starts within its first MP3_SEARCH_WINDOW bytes, or memory runs
// out. last_block: this block is the whole file.
Mp3Stream *mp3stream_create(const unsigned char *data, int len, bool last_block);
// Stops output if playing and frees everything; none is allowed.
void mp3stream_destroy(Mp3Stream *stream);

// Starts output with buffer_bytes of PCM per audio buffer (rounded down to whole frames' PCM at
// the song's layout; the audio stream holds that many samples at the mixer's rate), volume
// and pan 0..255. 0 when playing (or already playing); -1 when buffer_bytes is smaller than one
// frame's PCM or the sound library gives no audio stream.
int mp3stream_play(Mp3Stream *stream, int buffer_bytes, int volume, int pan);
// Stops output; data, decoder state and position stay, so a later play continues.
void mp3stream_stop(Mp3Stream *stream);
bool mp3stream_is_playing(const Mp3Stream *stream);
// Fills the audio stream's buffer if it wants one. One of the MP3_POLL_* results.
int mp3stream_poll(Mp3Stream *stream);
// Any thread: 1 when the stream that played at the last poll wants its next buffer now, 0 while
// it does not yet, -1 when its voice cannot tell (nothing plays, or the sound library gives no
// watch): then only polling finds out. The answer follows the mixer, whatever pace the sound
// device takes sound at.
int mp3stream_sound_wanted();
// Any thread: the position of the voice that stream plays through, which moves each time the
// mixer mixes for the device; -1 when there is none to tell (as mp3stream_sound_wanted).
int mp3stream_sound_progress();

// The half that wants data (half_len bytes of room), or none.
unsigned char *mp3stream_get_buffer(Mp3Stream *stream);
// Hands the refilled half back: n = -1 when it was filled completely and more data follows,
// else the valid bytes of what is now the final block. Ignored when no half was wanted.
void mp3stream_free_buffer(Mp3Stream *stream, int n);

// The data goes on from another place in the file: what is buffered and not yet decoded is
// dropped, the half that is not current is asked for again (mp3stream_get_buffer), and decoding
// resumes from a fresh decoder at the start of that block. For a seek after the final block has
// been read, when no refill would otherwise come and the old data would play on to the end.
void mp3stream_restart_data(Mp3Stream *stream);
// Drops the sound already handed to the sound library and not yet heard: the audio stream is
// made anew (same layout, volume and pan) and filled at the next poll. For a seek, which would
// otherwise be heard only after what was queued before it. Does nothing when not playing.
void mp3stream_restart_audio(Mp3Stream *stream);

// Lets next (a stream created and not playing) follow stream without a break: the poll that
// finds stream's data ended fills the rest of that buffer from next, hands the audio stream over
// to next and returns MP3_POLL_FINISHED. Every stream plays at the mixer's rate whatever its
// song's, so any song can follow any other; a song at another rate than the one before goes on
// through the same resampler, from that one's last samples. next->first_sound_ms then tells when
// next is heard. False, and nothing chained, when next cannot follow (the sound library tells no
// mixer rate, and the two songs' rates differ): it must then be started on its own. next must
// outlive the chain or be unchained first (mp3stream_chain(stream, nullptr)).
bool mp3stream_chain(Mp3Stream *stream, Mp3Stream *next);

// A frame count and table of contents found by counting the frames of the file, for a stream
// whose first frame carries none: from then on length, seek and position follow them as they
// would a Xing header's. Ignored when the stream has a Xing header of its own.
void mp3stream_set_frame_table(Mp3Stream *stream, const XingHeader &table);

// Sets the position counter to the frame that starts at file byte offset: offset / frame_bytes,
// or where the Xing table puts that byte when the stream has one (frame sizes vary there, and
// the first frame's size says nothing about the rest).
void mp3stream_set_position_bytes(Mp3Stream *stream, int offset);
int mp3stream_get_bitrate(const Mp3Stream *stream);         // the first frame's
int mp3stream_get_position_secs(const Mp3Stream *stream);   // whole seconds decoded so far
// The same in microseconds, for the desktop, which shows the position finer than the window.
int64_t mp3stream_get_position_us(const Mp3Stream *stream);
int mp3stream_get_length_secs(const Mp3Stream *stream, int file_size);
// File byte offset where the frame for that time begins, or -1 outside the song. With a Xing
// table (frame count and table of contents) the offset is read from the table; otherwise it is
// the frame number times the first frame's size.
int mp3stream_seek_msecs(const Mp3Stream *stream, int msecs, int file_size);
int mp3stream_seek_secs(const Mp3Stream *stream, int secs, int file_size);
// While playing: volume, pan (0..255) and relative speed (1000 normal). Else nothing.
void mp3stream_adjust(Mp3Stream *stream, int volume, int pan, int speed);
