// SPDX-License-Identifier: MIT
// tests/player/stream/test_mp3stream.cpp -- the stream level: header test, create, play, poll,
// refills, position, length and seek.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "player/stream/frame_header.h"
#include "player/stream/mp3stream.h"
#include "player/stream/song.h"
#include "stream_support.h"

namespace {

constexpr size_t SAMPLES_PER_STEREO_FRAME = 2304;   // 1152 samples x 2 channels

void put_be32(unsigned char *p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// An Info frame made into a Xing frame with our own frame count, byte count and table, at
// 44.1 kHz stereo (LAME's Info header carries all four fields).
Bytes crafted_xing_file(uint32_t frames, const unsigned char toc[100], uint32_t bytes)
{
    Bytes file = read_file(mp3_path("cbr.mp3"));
    unsigned char *x = file.data() + 36;
    EXPECT_EQ(0, memcmp(x, "Info", 4));
    EXPECT_EQ(x[7], XING_FRAMES | XING_BYTES | XING_TOC | XING_QUALITY);
    memcpy(x, "Xing", 4);
    put_be32(x + 8, frames);
    put_be32(x + 12, bytes);
    memcpy(x + 16, toc, 100);
    return file;
}

Mp3Stream *create_from(const Bytes &file)
{
    const int len = static_cast<int>(std::min<size_t>(file.size(), SONG_BLOCK_SIZE));
    return mp3stream_create(file.data(), len, static_cast<size_t>(len) == file.size());
}

// Recorded PCM must be the reference decode, then nothing but silence (the cleared tail of the
// last buffer and the drain).
void expect_reference_then_silence(const Pcm &recorded, const Pcm &reference)
{
    ASSERT_GE(recorded.size(), reference.size());
    size_t first_diff = reference.size();
    for (size_t i = 0; i < reference.size(); ++i)
        if (recorded[i] != reference[i]) {
            first_diff = i;
            break;
        }
    EXPECT_EQ(first_diff, reference.size()) << "first differing sample";
    size_t loud = 0;
    for (size_t i = reference.size(); i < recorded.size(); ++i)
        loud += recorded[i] != 0;
    EXPECT_EQ(loud, 0u) << "samples after the music";
}

}  // namespace

TEST(Mp3HeaderTest, AcceptsOnlyLayerThreeWithUsableFields)
{
    struct Case { uint32_t word; bool valid; const char *why; };
    const Case cases[] = {
        {0xFFFB9064, true, "MPEG-1 Layer III 128k 44.1 kHz"},
        {0xFFF340C4, true, "MPEG-2 Layer III"},
        {0xFFE328C4, true, "MPEG-2.5 Layer III"},
        {0xFFFBE064, true, "bitrate index 14"},
        {0xFFDB9064, false, "eleventh sync bit clear"},
        {0x7FFB9064, false, "first sync bit clear"},
        {0xFFEB9064, false, "reserved version 01"},
        {0xFFFF9064, false, "Layer I"},
        {0xFFFD9064, false, "Layer II"},
        {0xFFF99064, false, "reserved layer 00"},
        {0xFFFB0064, false, "free format"},
        {0xFFFBF064, false, "bitrate index 15"},
        {0xFFFB9C64, false, "sampling-frequency index 3"},
    };
    for (const Case &c : cases) {
        const unsigned char b[4] = {static_cast<unsigned char>(c.word >> 24), static_cast<unsigned char>(c.word >> 16),
                                    static_cast<unsigned char>(c.word >> 8), static_cast<unsigned char>(c.word)};
        EXPECT_EQ(frame_header_valid(b), c.valid) << c.why;
    }
}

TEST(Mp3HeaderTest, ParsesFrameFacts)
{
    struct Case { uint32_t word; int length, freq, bitrate, channels, lsf, mpeg25, samples; const char *why; };
    const Case cases[] = {
        {0xFFFB9064, 413, 44100, 128000, 2, 0, 0, 1152, "417-byte frame less its header"},
        {0xFFFB9264, 414, 44100, 128000, 2, 0, 0, 1152, "padding byte"},
        {0xFFFBE4C4, 956, 48000, 320000, 1, 0, 0, 1152, "320k 48 kHz mono: 144 x 320000 / 48000 = 960"},
        {0xFFF340C4, 100, 22050, 32000, 1, 1, 0, 576, "MPEG-2: 72 x 32000 / 22050 = 104"},
        {0xFFE328C4, 140, 8000, 16000, 1, 1, 1, 576, "MPEG-2.5: 72 x 16000 / 8000 = 144"},
    };
    for (const Case &c : cases) {
        const unsigned char b[4] = {static_cast<unsigned char>(c.word >> 24), static_cast<unsigned char>(c.word >> 16),
                                    static_cast<unsigned char>(c.word >> 8), static_cast<unsigned char>(c.word)};
        FrameFacts f{};
        ASSERT_TRUE(frame_header_parse(b, &f)) << c.why;
        EXPECT_EQ(f.length, c.length) << c.why;
        EXPECT_EQ(f.freq, c.freq) << c.why;
        EXPECT_EQ(f.bitrate, c.bitrate) << c.why;
        EXPECT_EQ(f.channels, c.channels) << c.why;
        EXPECT_EQ(f.lsf, c.lsf) << c.why;
        EXPECT_EQ(f.mpeg25, c.mpeg25) << c.why;
        EXPECT_EQ(f.samples, c.samples) << c.why;
        EXPECT_EQ(f.layer, 3) << c.why;
    }
}

TEST(Mp3Create, ReadsFormatFromFirstFrame)
{
    struct Case { const char *file; int freq; bool stereo; int pcm_bytes; int frame_bytes; int bitrate; bool xing; };
    const Case cases[] = {
        {"cbr.mp3", 44100, true, 4608, 417, 128000, false},   // LAME's CBR header says "Info"
        {"vbr.mp3", 44100, true, 4608, 417, 128000, true},
        {"m2.mp3", 22050, true, 2304, 104, 32000, false},   // mono files play on both channels
        {"m25.mp3", 8000, true, 2304, 144, 16000, false},
    };
    for (const Case &c : cases) {
        const Bytes file = read_file(mp3_path(c.file));
        Mp3Stream *s = create_from(file);
        ASSERT_NE(s, nullptr) << c.file;
        EXPECT_EQ(s->freq, c.freq) << c.file;
        EXPECT_EQ(s->stereo, c.stereo) << c.file;
        EXPECT_EQ(s->bits, 16) << c.file;
        EXPECT_EQ(s->frame_pcm_bytes, c.pcm_bytes) << c.file;
        EXPECT_EQ(s->frame_bytes, c.frame_bytes) << c.file;
        EXPECT_EQ(s->bitrate, c.bitrate) << c.file;
        EXPECT_EQ(mp3stream_get_bitrate(s), c.bitrate) << c.file;
        EXPECT_EQ(s->xing != nullptr, c.xing) << c.file;
        EXPECT_EQ(s->cursor, 0) << c.file;
        EXPECT_EQ(s->selector, 1) << c.file;
        EXPECT_TRUE(s->other_wanted) << c.file;
        EXPECT_EQ(s->frames_decoded, 0) << c.file;
        EXPECT_FALSE(mp3stream_is_playing(s)) << c.file;
        mp3stream_destroy(s);
    }
}

TEST(Mp3Create, ReadsXingHeader)
{
    const Bytes file = read_file(mp3_path("vbr.mp3"));
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->xing, nullptr);
    const std::vector<int> frames = frame_offsets(file);
    EXPECT_EQ(s->xing->flags, XING_FRAMES | XING_BYTES | XING_TOC | XING_QUALITY);
    // LAME counts the audio frames, not the Xing frame that carries the count.
    EXPECT_EQ(s->xing->frames, frames.size() - 1);
    EXPECT_EQ(s->total_frames, static_cast<int>(frames.size()) - 1);
    EXPECT_EQ(s->xing->bytes, file.size());
    EXPECT_EQ(s->xing->toc[0], 0);
    EXPECT_GT(s->xing->toc[99], s->xing->toc[50]);
    EXPECT_GE(s->xing->quality, 0);
    mp3stream_destroy(s);

    // Without the frames flag there is no count, and the length comes from the file size.
    Bytes no_count = file;
    no_count[36 + 7] &= ~XING_FRAMES;
    Mp3Stream *t = create_from(no_count);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->xing, nullptr);
    EXPECT_EQ(t->total_frames, -1);
    mp3stream_destroy(t);
}

TEST(Mp3Create, FindsFirstFrameOnlyNearTheStart)
{
    const Bytes music = read_file(mp3_path("cbr.mp3"));
    struct Case { int junk_bytes; bool opens; const char *why; };
    const Case cases[] = {
        {10000, true, "junk well inside the search window"},
        {28000, true, "frame and its successor's header inside 28672 bytes"},
        {28300, false, "the first frame reaches past the search window"},
        {30000, false, "frame starts beyond the search window"},
    };
    for (const Case &c : cases) {
        Bytes file = junk(c.junk_bytes, 7);
        file.insert(file.end(), music.begin(), music.end());
        Mp3Stream *s = create_from(file);
        EXPECT_EQ(s != nullptr, c.opens) << c.why;
        if (s) {
            EXPECT_EQ(s->cursor, c.junk_bytes) << c.why;
        }
        mp3stream_destroy(s);
    }
    // A lone frame, or frames whose successor is missing, is not a stream.
    const Bytes lone(music.begin(), music.begin() + 417);
    Bytes broken = lone;
    const Bytes tail = junk(2000, 3);
    broken.insert(broken.end(), tail.begin(), tail.end());
    EXPECT_EQ(mp3stream_create(broken.data(), static_cast<int>(broken.size()), true), nullptr);
    EXPECT_EQ(mp3stream_create(music.data(), 0, true), nullptr);
    const Bytes noise = junk(SONG_BLOCK_SIZE, 11);
    EXPECT_EQ(mp3stream_create(noise.data(), SONG_BLOCK_SIZE, false), nullptr);
}

TEST(Mp3Play, AsksForWholeFramesPerBuffer)
{
    StandInAudio audio;
    const Bytes file = read_file(mp3_path("cbr.mp3"));
    struct Case { int buffer_bytes; int result; int frames; const char *why; };
    const Case cases[] = {
        {SONG_AUDIO_BYTES, 0, 10, "250 ms is 9.6 frames of 26.1 ms: 10 frames, 11520 samples"},
        {4608, 0, 1, "exactly one frame"},
        {4607, -1, 0, "smaller than one frame's PCM"},
        {0, -1, 0, "nothing"},
    };
    for (const Case &c : cases) {
        stand_in.plays = 0;
        Mp3Stream *s = create_from(file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(mp3stream_play(s, c.buffer_bytes, 200, 100), c.result) << c.why;
        EXPECT_EQ(mp3stream_is_playing(s), c.result == 0) << c.why;
        if (c.result == 0) {
            EXPECT_EQ(s->frames_per_audio_buffer, c.frames) << c.why;
            EXPECT_EQ(stand_in.len, c.frames * 1152) << c.why;
            EXPECT_EQ(stand_in.bits, 16);
            EXPECT_EQ(stand_in.stereo, 1);
            EXPECT_EQ(stand_in.freq, 44100);
            EXPECT_EQ(stand_in.vol, 200);
            EXPECT_EQ(stand_in.pan, 100);
        } else {
            EXPECT_EQ(stand_in.plays, 0) << c.why;
        }
        mp3stream_destroy(s);
    }
}

TEST(Mp3Play, PlayingTwiceChangesNothing)
{
    StandInAudio audio;
    const Bytes file = read_file(mp3_path("cbr.mp3"));
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(mp3stream_play(s, 4608, 1, 2), 0);
    EXPECT_EQ(stand_in.plays, 1);
    EXPECT_EQ(s->frames_per_audio_buffer, 10);
    mp3stream_destroy(s);
    EXPECT_EQ(stand_in.stops, 1) << "destroy stops the audio stream";
}

TEST(Mp3Play, NoAudioStreamIsAFailure)
{
    StandInAudio audio;
    stand_in.refuse_play = true;
    const Bytes file = read_file(mp3_path("cbr.mp3"));
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), -1);
    EXPECT_FALSE(mp3stream_is_playing(s));
    EXPECT_EQ(mp3stream_poll(s), MP3_POLL_NOT_PLAYING);
    mp3stream_destroy(s);
}

// What is queued in the audio stream is heard before a seek or the next song: its buffers hold a
// time, whatever the rate, where a byte count would hold seconds at 8 kHz.
TEST(Mp3Play, BuffersHoldTheSameTimeAtEveryRate)
{
    StandInAudio audio;
    struct Case { const char *file; int freq; int samples; const char *why; };
    const Case cases[] = {
        {"cbr.mp3", 44100, 10 * 1152, "10 frames of 1152 samples: 261 ms"},
        {"m2.mp3", 22050, 10 * 576, "10 frames of 576 samples: 261 ms"},
        {"m25.mp3", 8000, 4 * 576, "4 frames of 576 samples: 288 ms"},
    };
    for (const Case &c : cases) {
        Mp3Stream *s = create_from(read_file(mp3_path(c.file)));
        ASSERT_NE(s, nullptr) << c.why;
        ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0) << c.why;
        EXPECT_EQ(stand_in.freq, c.freq) << c.why;
        EXPECT_EQ(stand_in.len, c.samples) << c.why;
        const double ms = 1000.0 * stand_in.len / stand_in.freq;
        EXPECT_GE(ms, MP3_AUDIO_BUFFER_MS) << c.why;
        EXPECT_LE(ms, 300) << c.why;
        mp3stream_destroy(s);
    }
}

TEST(Mp3Play, HighBitrateAtLowFrequencyNeverOutrunsBothHalves)
{
    // 160 kbit/s at 16 kHz mono: 720-byte frames. 56 frames per buffer would eat more than a
    // half in one poll and stop with an underrun although every refill came in time.
    const std::string wav = scratch_path("dense.wav");
    const std::string mp3 = scratch_path("dense.mp3");
    const std::string cmd = "sox -q -R -n -r 16000 -c 1 -b 16 '" + wav + "' synth 12 whitenoise vol 0.3 && lame --quiet -b 160 '" +
                            wav + "' '" + mp3 + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3));
    ASSERT_TRUE(feeder.open());
    EXPECT_EQ(feeder.stream->freq, 16000);
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_LE(feeder.stream->frames_per_audio_buffer * 721, SONG_BLOCK_SIZE);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    EXPECT_EQ(feeder.stream->frames_decoded, static_cast<int>(frame_offsets(feeder.data).size()));
}

namespace {

// Whole frames behind an ID3v2 tag padded so the file is exactly three blocks; the frames' count.
Bytes three_blocks_exactly(const Bytes &music, Bytes *frames)
{
    const std::vector<int> offsets = frame_offsets(music);
    const int target = 3 * SONG_BLOCK_SIZE;
    size_t n = 0;
    while (n + 1 < offsets.size() && offsets[n + 1] + 10 <= target)
        ++n;
    *frames = Bytes(music.begin(), music.begin() + offsets[n]);   // frames 0..n-1
    return behind_id3v2(target - offsets[n], *frames);
}

// The music of a file and the ID3v1 tag behind it. The tag hides a whole, decodable 32 kbit/s
// frame of the stream's own format: if the layer tried to decode where "TAG" stands,
// resynchronisation would find it and play it.
Bytes with_id3v1(const Bytes &music)
{
    Bytes tag = {'T', 'A', 'G'};
    Bytes hidden(104, 0);
    hidden[0] = 0xFF;
    hidden[1] = 0xFB;
    hidden[2] = 0x10;
    hidden[3] = 0xC4;
    tag.insert(tag.end(), hidden.begin(), hidden.end());
    tag.resize(128, ' ');
    Bytes file = music;
    file.insert(file.end(), tag.begin(), tag.end());
    return file;
}

Bytes after_junk(const Bytes &music)
{
    Bytes file = junk(10000, 5);
    file.insert(file.end(), music.begin(), music.end());
    return file;
}

}  // namespace

// Whatever surrounds the music, it comes out exactly as libmpg123 decodes the music alone, trimmed
// by its Info frame: the layer starts from a fresh decoder at the first frame and never resets
// on clean data, so no sample differs, and nothing that is not music is played.
TEST(Mp3Poll, PlaysTheMusicOfAFileExactly)
{
    const Bytes cbr = read_file(mp3_path("cbr.mp3"));
    Bytes block_music;
    const Bytes block_file = three_blocks_exactly(cbr, &block_music);
    const int block_tag = static_cast<int>(block_file.size() - block_music.size());
    struct Case {
        std::string what;
        Bytes file, music;
        int first_frame;                  // where the layer finds the music
        std::optional<std::vector<int>> refills;   // what each hand-back said, where it matters
    };
    const Case cases[] = {
        {"cbr.mp3", cbr, cbr, 0, std::vector<int>{-1, 31429}},   // 96965 = 2 x 32768 + 31429
        {"vbr.mp3", read_file(mp3_path("vbr.mp3")), read_file(mp3_path("vbr.mp3")), 0, {}},
        {"m2.mp3", read_file(mp3_path("m2.mp3")), read_file(mp3_path("m2.mp3")), 0, {}},
        {"m25.mp3", read_file(mp3_path("m25.mp3")), read_file(mp3_path("m25.mp3")), 0, {}},
        {"small.mp3", read_file(mp3_path("small.mp3")), read_file(mp3_path("small.mp3")), 0,
         std::vector<int>{}},   // under one block: never asks for data
        {"exactly three blocks: the end is an empty refill", block_file, block_music, block_tag,
         std::vector<int>{-1, -1, 0}},
        {"an ID3v1 tag behind the music is skipped", with_id3v1(cbr), cbr, 0, {}},
        {"leading junk is passed over", after_junk(cbr), cbr, 10000, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandInAudio audio;
        MemoryFeeder feeder(c.file);
        ASSERT_TRUE(feeder.open());
        EXPECT_EQ(feeder.stream->cursor, c.first_frame);
        ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
        EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
        if (c.refills) {
            EXPECT_EQ(feeder.refills, *c.refills);
        }
        EXPECT_EQ(feeder.stream->frames_decoded, static_cast<int>(frame_offsets(c.music).size()));
        expect_reference_then_silence(stand_in.recorded, gapless_decode(c.music));
        EXPECT_EQ(stand_in.stops, 1);
        EXPECT_FALSE(mp3stream_is_playing(feeder.stream));
        EXPECT_EQ(mp3stream_poll(feeder.stream), MP3_POLL_NOT_PLAYING);
    }
}

TEST(Mp3Poll, EndsWithTwoSilentBuffers)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("small.mp3")));
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    const int samples = static_cast<int>(gapless_decode(feeder.data).size() / 2);   // 1 s: 44100
    std::vector<int> results;
    for (int i = 0; i < 20; ++i) {
        results.push_back(feeder.feed());
        if (results.back() != MP3_POLL_OK)
            break;
    }
    // ceil(samples / 11520) buffers of music, a silent one, then the one whose request ends it.
    const int music_buffers = (samples + 11519) / 11520;
    std::vector<int> want(music_buffers + 1, MP3_POLL_OK);
    want.push_back(MP3_POLL_FINISHED);
    EXPECT_EQ(results, want);
    EXPECT_EQ(stand_in.buffers, music_buffers + 2);
    EXPECT_TRUE(feeder.refills.empty()) << "a file under one block never asks for data";
    EXPECT_EQ(feeder.stream->last_len, static_cast<int>(feeder.data.size()));
    EXPECT_EQ(feeder.stream->drain_count, 0);
    EXPECT_EQ(mp3stream_poll(feeder.stream), MP3_POLL_NOT_PLAYING);
}

TEST(Mp3Poll, ResynchronisesAfterDamage)
{
    const Bytes music = read_file(mp3_path("cbr.mp3"));
    const std::vector<int> offsets = frame_offsets(music);
    Bytes file = music;
    const Bytes damage = junk(3000, 9);
    std::copy(damage.begin(), damage.end(), file.begin() + 40000);

    StandInAudio audio;
    MemoryFeeder feeder(file);
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    const int frames = feeder.stream->frames_decoded;
    EXPECT_LT(frames, static_cast<int>(offsets.size()));
    EXPECT_GT(frames, static_cast<int>(offsets.size()) - 12) << "only frames touched by the damage are lost";

    // Count the frames after the damage, from the end, that equal the clean decode. The reset
    // leaves the decoder without the Info frame, so the end is not trimmed: the song's last frame
    // is whole, and where the recording holds it tells where the song ends there.
    const Pcm reference = reference_decode(music);
    const int ref_frames = static_cast<int>(reference.size() / SAMPLES_PER_STEREO_FRAME);
    const Pcm &rec = stand_in.recorded;
    const auto last = std::search(rec.begin(), rec.end(),
                                  reference.end() - SAMPLES_PER_STEREO_FRAME, reference.end());
    ASSERT_NE(last, rec.end()) << "the song's last frame, whole";
    const size_t end = static_cast<size_t>(last - rec.begin()) + SAMPLES_PER_STEREO_FRAME;
    int equal = 0;
    while (equal < frames && (equal + 1) * SAMPLES_PER_STEREO_FRAME <= end) {
        const size_t got = end - (equal + 1) * SAMPLES_PER_STEREO_FRAME;
        const size_t want = (ref_frames - 1 - equal) * SAMPLES_PER_STEREO_FRAME;
        if (!std::equal(rec.begin() + got, rec.begin() + got + SAMPLES_PER_STEREO_FRAME,
                        reference.begin() + want))
            break;
        ++equal;
    }
    int first_after = 0;   // index of the first whole frame behind the damage
    while (offsets[first_after] < 43000)
        ++first_after;
    // After a reset the next two frames lack their bit reservoir and the third is a transient.
    EXPECT_GE(equal, ref_frames - first_after - 3);
    std::printf("[ damage ] %d of %d frames played; exact again from frame %d, %d frames after the first clean one\n",
                frames, ref_frames, ref_frames - equal, ref_frames - equal - first_after);
}

TEST(Mp3Poll, TruncatedFilePlaysItsWholeFrames)
{
    const Bytes music = read_file(mp3_path("cbr.mp3"));
    const Bytes file(music.begin(), music.begin() + 70000);
    StandInAudio audio;
    MemoryFeeder feeder(file);
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    const int whole = static_cast<int>(frame_offsets(file).size());
    EXPECT_EQ(feeder.stream->frames_decoded, whole);
    // Trimmed at the start; the end the Info frame names is never reached.
    const Pcm want = gapless_decode(file);
    EXPECT_EQ(want.size(), (whole - 1) * SAMPLES_PER_STEREO_FRAME - 2 * (576 + 529))
        << "every whole audio frame but what the encoder's delay and the decoder's take";
    expect_reference_then_silence(stand_in.recorded, want);
}

TEST(Mp3Poll, UnderrunWhenRefillsStop)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    int result = MP3_POLL_OK;
    int polls = 0;
    while (result == MP3_POLL_OK && polls < 1000) {
        // Two blocks are handed over, then the caller falls silent.
        result = feeder.feed(feeder.refills.size() < 1);
        ++polls;
    }
    EXPECT_EQ(result, MP3_POLL_UNDERRUN);
    EXPECT_EQ(feeder.refills, (std::vector<int>{-1}));
    EXPECT_EQ(stand_in.stops, 1);
    EXPECT_FALSE(mp3stream_is_playing(feeder.stream));
    EXPECT_EQ(mp3stream_poll(feeder.stream), MP3_POLL_NOT_PLAYING);
    // Every frame wholly inside the two blocks was played first.
    int inside = 0;
    for (int off : frame_offsets(feeder.data))
        inside += off + 418 <= 2 * SONG_BLOCK_SIZE;
    EXPECT_NEAR(feeder.stream->frames_decoded, inside, 1);
}

TEST(Mp3Poll, GivesUpOnLongUndecodableStretch)
{
    const Bytes music = read_file(mp3_path("cbr.mp3"));
    const std::vector<int> offsets = frame_offsets(music);
    Bytes file(music.begin(), music.begin() + offsets[40]);
    Bytes noise = junk(40000, 13);
    for (auto &c : noise)
        c = c == 0xFF ? 0 : c;   // no sync byte, so nothing in it can qualify
    file.insert(file.end(), noise.begin(), noise.end());
    file.insert(file.end(), music.begin() + offsets[40], music.end());

    StandInAudio audio;
    MemoryFeeder feeder(file);
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_CORRUPT);
    EXPECT_EQ(feeder.stream->frames_decoded, 40);
    EXPECT_EQ(feeder.stream->cursor, offsets[40] + MP3_RESYNC_WINDOW);
    EXPECT_EQ(stand_in.stops, 1);
    EXPECT_EQ(mp3stream_poll(feeder.stream), MP3_POLL_NOT_PLAYING);
}

TEST(Mp3Poll, StopKeepsPositionAndPlayContinues)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(feeder.feed(), MP3_POLL_OK);
    mp3stream_stop(feeder.stream);
    EXPECT_FALSE(mp3stream_is_playing(feeder.stream));
    EXPECT_EQ(stand_in.stops, 1);
    EXPECT_EQ(feeder.feed(), MP3_POLL_NOT_PLAYING);
    // Five buffers of 11520 samples: the Info frame gives none and the first audio frame 47
    // (1152 less 1105 of delay), so 50 more frames of 1152 are needed; the last of them spills.
    EXPECT_EQ(feeder.stream->frames_decoded, 52);
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED);
    expect_reference_then_silence(stand_in.recorded, gapless_decode(feeder.data));
}

TEST(Mp3Poll, NothingHappensWhileNoBufferIsWanted)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    stand_in.give_buffers = false;
    EXPECT_EQ(feeder.feed(), MP3_POLL_OK);
    EXPECT_EQ(feeder.stream->frames_decoded, 0);
    EXPECT_EQ(stand_in.buffers, 0);
}

// Mono and stereo frames may alternate in one legal file (the conformance stream he_mode starts
// mono). Every stream plays in stereo: a mono frame sounds on both channels, a stereo frame keeps
// its two.
// What each frame should sound like comes from plain decodes of the two encodings it was cut from;
// only the first frame after each switch differs, its decoder history being the other kind's.
TEST(Mp3Poll, ChannelModeSwitchesPlayInStereo)
{
    const Bytes mono = read_file(mp3_path("switch_mono.mp3"));
    const Bytes stereo = read_file(mp3_path("switch_stereo.mp3"));
    const int frames = static_cast<int>(std::min(frame_offsets(mono).size(), frame_offsets(stereo).size()));
    ASSERT_GT(frames, 100);
    const Pcm mono_pcm = reference_decode(mono);       // 2304 samples a frame, both channels alike
    const Pcm stereo_pcm = reference_decode(stereo);   // 2304 a frame, left and right in turn
    ASSERT_GE(mono_pcm.size(), static_cast<size_t>(frames) * 2304);
    ASSERT_GE(stereo_pcm.size(), static_cast<size_t>(frames) * 2304);

    struct Case { const Bytes *first, *other; bool stereo; const char *why; };
    const Case cases[] = {
        {&mono, &stereo, true, "mono first: stereo frames keep both channels"},
        {&stereo, &mono, true, "stereo first: mono frames on both channels"},
    };
    // Long stretches of each kind, and a lone frame between two switches.
    const int switches[] = {20, 50, 51, 80};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Bytes file = splice_frames({{c.first, 0, 20}, {c.other, 20, 50}, {c.first, 50, 51},
                                          {c.other, 51, 80}, {c.first, 80, frames}});
        StandInAudio audio;
        MemoryFeeder feeder(file);
        ASSERT_TRUE(feeder.open());
        ASSERT_EQ(feeder.stream->stereo, c.stereo);
        ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
        EXPECT_EQ(feeder.run(), MP3_POLL_FINISHED) << "plays to its end";
        EXPECT_EQ(feeder.stream->frames_decoded, frames);

        const int channels = c.stereo ? 2 : 1;
        const size_t per_frame = 1152 * static_cast<size_t>(channels);
        const Pcm &got = stand_in.recorded;
        ASSERT_GE(got.size(), frames * per_frame);
        int inexact = 0, quiet = 0, first_inexact = -1;
        for (int f = 0; f < frames; ++f) {
            const bool stereo_frame = (f >= 20 && f < 50) || (f >= 51 && f < 80) ? c.other == &stereo : c.first == &stereo;
            const bool after_switch = std::find(std::begin(switches), std::end(switches), f) != std::end(switches);
            int worst = 0;
            double energy = 0;
            for (int i = 0; i < 1152; ++i) {
                double want[2];
                if (stereo_frame) {
                    const double l = stereo_pcm[f * 2304 + 2 * i], r = stereo_pcm[f * 2304 + 2 * i + 1];
                    want[0] = c.stereo ? l : (l + r) / 2;
                    want[1] = r;
                } else {
                    want[0] = want[1] = mono_pcm[f * 2304 + 2 * i];
                }
                for (int ch = 0; ch < channels; ++ch) {
                    const double v = got[f * per_frame + i * channels + ch];
                    worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(v - want[ch]))));
                    energy += v * v;
                }
            }
            // The first frame holds LAME's encoder delay and the last its padding: little sound.
            if (f > 0 && f < frames - 1 && std::sqrt(energy / per_frame) < 2000)
                ++quiet;
            if (!after_switch && worst > 1 && inexact++ == 0)
                first_inexact = f;
        }
        EXPECT_EQ(quiet, 0) << "frames without sound";
        EXPECT_EQ(inexact, 0) << "frames unlike their source, the first at " << first_inexact;
        size_t loud = 0;
        for (size_t i = frames * per_frame; i < got.size(); ++i)
            loud += got[i] != 0;
        EXPECT_EQ(loud, 0u) << "samples after the music";
    }
}

TEST(Mp3Refill, HalvesAlternate)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    Mp3Stream *s = feeder.stream;
    EXPECT_EQ(mp3stream_get_buffer(s), s->buf2);
    ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0);
    ASSERT_EQ(feeder.feed(), MP3_POLL_OK);
    EXPECT_EQ(mp3stream_get_buffer(s), nullptr) << "both halves hold data";
    EXPECT_EQ(0, memcmp(s->joined, feeder.data.data(), 2 * SONG_BLOCK_SIZE));
    // Stray hand-backs are ignored.
    mp3stream_free_buffer(s, 5);
    EXPECT_EQ(s->last_len, -1);
    while (!s->other_wanted)
        ASSERT_EQ(mp3stream_poll(s), MP3_POLL_OK);
    EXPECT_EQ(s->selector, -1);
    EXPECT_LT(s->cursor, SONG_BLOCK_SIZE);
    EXPECT_EQ(mp3stream_get_buffer(s), s->buf1);
    ASSERT_EQ(feeder.feed(), MP3_POLL_OK);
    EXPECT_EQ(0, memcmp(s->joined, feeder.data.data() + SONG_BLOCK_SIZE, SONG_BLOCK_SIZE));
    EXPECT_EQ(0, memcmp(s->joined + SONG_BLOCK_SIZE, feeder.data.data() + 2 * SONG_BLOCK_SIZE,
                        feeder.data.size() - 2 * SONG_BLOCK_SIZE));
    EXPECT_EQ(s->last_len, static_cast<int>(feeder.data.size()) - 2 * SONG_BLOCK_SIZE);
    EXPECT_EQ(mp3stream_get_buffer(s), nullptr) << "nothing more is asked for after the final block";
}

TEST(Mp3Adjust, OnlyWhilePlaying)
{
    StandInAudio audio;
    const Bytes file = read_file(mp3_path("cbr.mp3"));
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    mp3stream_adjust(s, 10, 20, 1000);
    EXPECT_EQ(stand_in.adjusts, 0);
    ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0);
    mp3stream_adjust(s, 10, 20, 1000);
    EXPECT_EQ(stand_in.adjusts, 1);
    EXPECT_EQ(stand_in.adj_vol, 10);
    EXPECT_EQ(stand_in.adj_pan, 20);
    EXPECT_EQ(stand_in.adj_freq, 1000);
    EXPECT_EQ(stand_in.adj_loop, 1) << "a stream's sample loops";
    mp3stream_stop(s);
    mp3stream_adjust(s, 30, 40, 1000);
    EXPECT_EQ(stand_in.adjusts, 1);
    mp3stream_destroy(s);
}

// Values from outside the layer's ranges: the sound library gets its own range, a time too far
// for milliseconds is outside the song, a byte position before the file is its start.
TEST(Mp3Clamps, OutOfRangeValuesLandOnTheNearestLegalOne)
{
    StandInAudio audio;
    const Bytes file = read_file(mp3_path("cbr.mp3"));   // 232 frames of 417 bytes
    const int size = static_cast<int>(file.size());
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0);

    struct Adjust { int volume, pan; int want_volume, want_pan; const char *why; };
    const Adjust adjusts[] = {
        {300, -4, 255, 0, "volume above the top, pan below the bottom"},
        {-1, 256, 0, 255, "volume below the bottom, pan above the top"},
        {255, 0, 255, 0, "the limits themselves pass unchanged"},
    };
    for (const Adjust &a : adjusts) {
        mp3stream_adjust(s, a.volume, a.pan, 1000);
        EXPECT_EQ(stand_in.adj_vol, a.want_volume) << a.why;
        EXPECT_EQ(stand_in.adj_pan, a.want_pan) << a.why;
    }

    struct Seek { int secs; int offset; const char *why; };
    const Seek seeks[] = {
        {2147483, -1, "the largest second milliseconds hold, far past this song's 6 s"},
        {2147484, -1, "one second more would overflow the milliseconds"},
        {2147483647, -1, "the largest int"},
        {-1, -1, "before the start"},
        {2, 76 * 417, "inside the song: 2000 / 26 = frame 76"},
    };
    for (const Seek &k : seeks)
        EXPECT_EQ(mp3stream_seek_secs(s, k.secs, size), k.offset) << k.why;

    struct Position { int offset; int frame; const char *why; };
    const Position positions[] = {
        {-417, 0, "a negative byte position is the start"},
        {-2147483647 - 1, 0, "the most negative one too"},
        {417 * 7, 7, "a frame start"},
    };
    for (const Position &p : positions) {
        s->frames_decoded = 99;
        mp3stream_set_position_bytes(s, p.offset);
        EXPECT_EQ(s->frames_decoded, p.frame) << p.why;
    }
    mp3stream_destroy(s);
}

TEST(Mp3Length, FromXingCountOrFileSize)
{
    unsigned char linear[100];
    for (int i = 0; i < 100; ++i)
        linear[i] = static_cast<unsigned char>(i * 256 / 100);
    const Bytes xing = crafted_xing_file(10000, linear, 1000000);
    Mp3Stream *x = create_from(xing);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->total_frames, 10000);
    EXPECT_EQ(mp3stream_get_length_secs(x, static_cast<int>(xing.size())), 260);
    EXPECT_EQ(mp3stream_get_length_secs(x, 1), 260) << "whatever the file size";

    const Bytes cbr = read_file(mp3_path("cbr.mp3"));
    Mp3Stream *c = create_from(cbr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(mp3stream_get_length_secs(c, 96965), 6);      // 232 frames x 26 ms
    EXPECT_EQ(mp3stream_get_length_secs(c, 417 * 10000), 260);
    EXPECT_EQ(mp3stream_get_length_secs(c, 417 * 10000 - 1), 259);
    mp3stream_destroy(x);
    mp3stream_destroy(c);

    Mp3Stream *m = create_from(read_file(mp3_path("m25.mp3")));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(mp3stream_get_length_secs(m, 144 * 1000), 72) << "1000 frames of 72 ms at 8 kHz";
    mp3stream_destroy(m);
}

TEST(Mp3Position, CountsDecodedFramesAndFollowsSeeks)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    Mp3Stream *s = feeder.stream;
    ASSERT_EQ(mp3stream_play(s, SONG_AUDIO_BYTES, 255, 128), 0);
    EXPECT_EQ(mp3stream_get_position_secs(s), 0);
    for (int i = 0; i < 3; ++i)
        feeder.feed();
    feeder.feed();
    // Four buffers of 11520 samples: the Info frame, the first frame (47 samples once the delay
    // is cut) and 40 more.
    EXPECT_EQ(s->frames_decoded, 42);
    EXPECT_EQ(mp3stream_get_position_secs(s), 1);   // 42 x 4608 / 176400 = 1.097 s
    const int offset = mp3stream_seek_secs(s, 4, 96965);
    EXPECT_EQ(offset, 153 * 417);                  // 4000 / 26 = frame 153
    mp3stream_set_position_bytes(s, offset);
    EXPECT_EQ(s->frames_decoded, 153);
    EXPECT_EQ(mp3stream_get_position_secs(s), 3);  // 153 frames = 3.9967 s, not rounded up
    mp3stream_set_position_bytes(s, 417 * 100 + 416);
    EXPECT_EQ(s->frames_decoded, 100);
}

TEST(Mp3Seek, ByFrameSizeWithoutTable)
{
    const Bytes cbr = read_file(mp3_path("cbr.mp3"));
    Mp3Stream *s = create_from(cbr);
    ASSERT_NE(s, nullptr);
    const int size = static_cast<int>(cbr.size());   // 232 frames of 417 bytes by the size
    struct Case { int msecs; int offset; const char *why; };
    const Case cases[] = {
        {0, 0, "time 0"},
        {25, 0, "inside the first frame"},
        {26, 417, "second frame"},
        {1000, 38 * 417, "1000 / 26 = 38"},
        {231 * 26, 231 * 417, "last frame"},
        {232 * 26, -1, "one past the last frame"},
        {100000, -1, "far beyond"},
        {-26, -1, "before the start"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mp3stream_seek_msecs(s, c.msecs, size), c.offset) << c.why;
    EXPECT_EQ(mp3stream_seek_secs(s, 2, size), 76 * 417);
    mp3stream_destroy(s);
}

// The table maps percent of the time to 1/256ths of the bytes, counted from the first frame;
// between entries the bytes grow evenly with time, and past entry 99 they run on to 256.
TEST(Mp3Seek, ReadsXingTableAsTimeToBytes)
{
    // Frame count 10000; the table rises by 2 per entry, then by 3 from entry 50 (toc[99] = 247).
    unsigned char toc[100];
    for (int i = 0; i < 100; ++i)
        toc[i] = static_cast<unsigned char>(i < 50 ? 2 * i : 100 + 3 * (i - 50));
    const int size = 1000000;
    const Bytes file = crafted_xing_file(10000, toc, size);
    const Bytes tagged = behind_id3v2(1000, file);
    Mp3Stream *s = create_from(file);
    Mp3Stream *t = create_from(tagged);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->first_frame, 1000);
    struct Case { const Mp3Stream *stream; int size; int msecs; int offset; const char *why; };
    const Case cases[] = {
        {s, size, 0, 0, "time 0 is the start"},
        {s, size, 1000, 2968, "frame 38 = 0.38 %: 0.76 / 256 of the bytes"},
        {s, size, 100000, 300468, "frame 3846 = 38.46 %: toc[38] = 76, toc[39] = 78, so 76.92 / 256"},
        {s, size, 130000, 390625, "frame 5000 = 50 %: toc[50] = 100, 100 / 256"},
        {s, size, 9700 * 26, 941406, "frame 9700 = 97 %: toc[97] = 241"},
        {s, size, 9999 * 26, 999648, "frame 9999 = 99.99 %: 247 + 0.99 x (256 - 247) = 255.91"},
        {s, size, 10000 * 26, -1, "frame 10000 is past the end"},
        {t, size + 1000, 0, 1000, "behind a tag, time 0 is the first frame"},
        {t, size + 1000, 130000, 391625, "behind a tag, 50 % counts from the first frame"},
        {s, 2 * size, 130000, 781250, "a byte count far from the file size is not trusted: 100 / 256 of it"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mp3stream_seek_msecs(c.stream, c.msecs, c.size), c.offset) << c.why;

    // The position after a seek reads the table backwards, so the thumb stays where it was put.
    struct Back { const Mp3Stream *stream; int offset; int frame; const char *why; };
    const Back backs[] = {
        {s, 0, 0, "the start"},
        {s, 300468, 3846, "38.46 % again"},
        {s, 390625, 5000, "50 %"},
        {s, 999648, 9999, "99.99 %"},
        {t, 391625, 5000, "behind a tag"},
        {t, 500, 0, "inside the tag"},
    };
    for (const Back &b : backs) {
        Mp3Stream *stream = const_cast<Mp3Stream *>(b.stream);
        mp3stream_set_position_bytes(stream, b.offset);
        EXPECT_EQ(stream->frames_decoded, b.frame) << b.why;
    }
    mp3stream_destroy(s);
    mp3stream_destroy(t);
}

TEST(Mp3Seek, HostileTableStaysInsideTheFile)
{
    unsigned char toc[100];
    for (int i = 0; i < 100; ++i)
        toc[i] = static_cast<unsigned char>(255 - 2 * i);   // falling: no real encoder writes this
    const Bytes file = crafted_xing_file(4000000000u, toc, 4000000000u);
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    for (int ms = 0; ms < 2000000000; ms += 99999937) {
        const int offset = mp3stream_seek_msecs(s, ms, 5000000);
        EXPECT_GE(offset, 0) << ms;
        EXPECT_LE(offset, 5000000) << ms;
    }
    EXPECT_GT(mp3stream_get_length_secs(s, 1), 0);
    mp3stream_destroy(s);
}

TEST(Mp3Seek, VbrTableGivesRisingOffsetsInsideTheFile)
{
    const Bytes file = read_file(mp3_path("vbr.mp3"));
    const std::vector<int> offsets = frame_offsets(file);
    Mp3Stream *s = create_from(file);
    ASSERT_NE(s, nullptr);
    const int size = static_cast<int>(file.size());
    const int length = mp3stream_get_length_secs(s, size);
    EXPECT_EQ(length, 13);   // 537 frames x 26 ms
    int previous = -1;
    int worst = 0;
    for (int ms = 0; ms < length * 1000; ms += 250) {
        const int offset = mp3stream_seek_msecs(s, ms, size);
        ASSERT_GE(offset, previous) << ms;
        ASSERT_LE(offset, size) << ms;
        // The Xing frame is frame 0 of the file, so audio frame n starts at offsets[n + 1].
        const int frame = ms / 26;
        worst = std::max(worst, std::abs(offset - offsets[frame + 1]));
        previous = offset;
    }
    std::printf("[ vbr seek ] largest distance from the true frame start: %d bytes of %d\n", worst, size);
    // The table holds one entry per percent of the time, each rounded down to 1/256 of the bytes.
    // Read as time to bytes, a seek between two entries is off by at most the bytes of one
    // percent of this nearly even tone plus that rounding. Taking the entries for frame marks
    // instead put a seek 17,709 bytes from its frame, more than a tenth of the file.
    EXPECT_LE(worst, size / 100 + size / 256) << "a seek farther from its frame than the table allows";
    mp3stream_destroy(s);
}

// Against the signal sox synthesised: the decoded tone lines up with it sample for sample (the
// Info frame gives no sound, LAME's encoder delay and the decoder's own are cut), and differs
// only by the encoder's level change and coding noise.
TEST(Mp3Pcm, CloseToTheSignalSoxMade)
{
    StandInAudio audio;
    MemoryFeeder feeder(read_file(mp3_path("cbr.mp3")));
    ASSERT_TRUE(feeder.open());
    ASSERT_EQ(mp3stream_play(feeder.stream, SONG_AUDIO_BYTES, 255, 128), 0);
    ASSERT_EQ(feeder.run(), MP3_POLL_FINISHED);
    const Pcm source = read_wav_samples(mp3_path("tone.wav"));
    ASSERT_EQ(source.size(), 6u * 44100 * 2);
    const size_t from = 22050 * 2, count = 5 * 44100 * 2;   // 0.5 s to 5.5 s
    int best_lag = 0;
    double best = -1e9;
    for (int lag = -3000; lag < 3000; ++lag) {
        const size_t at = static_cast<size_t>(static_cast<long>(from) + 2 * lag);
        const double snr = snr_db(source, from, stand_in.recorded, at, 4410 * 2);
        if (snr > best) {
            best = snr;
            best_lag = lag;
        }
    }
    EXPECT_EQ(best_lag, 0);
    const size_t at = from + 2 * best_lag;
    const double snr = snr_db(source, from, stand_in.recorded, at, count);
    // The same with the level matched by least squares: what is left is coding noise.
    double cross = 0, power = 0;
    for (size_t i = 0; i < count; ++i) {
        cross += static_cast<double>(source[from + i]) * stand_in.recorded[at + i];
        power += static_cast<double>(stand_in.recorded[at + i]) * stand_in.recorded[at + i];
    }
    const double gain = cross / power;
    Pcm scaled(count);
    for (size_t i = 0; i < count; ++i)
        scaled[i] = static_cast<int16_t>(std::lround(stand_in.recorded[at + i] * gain));
    const double matched = snr_db(source, from, scaled, 0, count);
    std::printf("[ snr ] 440 Hz tone at 128 kbit/s, delay %d samples: %.1f dB; decoded level %.1f%% "
                "of the source, %.1f dB once matched\n", best_lag, snr, 100 / gain, matched);
    EXPECT_GT(snr, 20.0);
    EXPECT_GT(matched, 60.0);
}
