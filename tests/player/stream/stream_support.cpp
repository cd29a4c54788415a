// SPDX-License-Identifier: MIT
// tests/player/stream/stream_support.cpp -- shared pieces of the stream tests.
#include "stream_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>
#include <mpg123.h>

#include "player/stream/frame_header.h"
#include "player/stream/song.h"

// Shared by the fake calls below and by the tests that read it; StandInAudio resets it on the way
// in and out.
StandIn stand_in;

namespace {

std::string scratch_dir;   // this process's own files; gone at exit

// Registered with atexit once the folder exists; failures are swallowed through ec.
void remove_scratch()
{
    std::error_code ec;
    if (!scratch_dir.empty())
        std::filesystem::remove_all(scratch_dir, ec);
}

// Counts every request, refused ones too. The buffer holds one 16-bit value per sample per
// channel: len 1024 in stereo gives 2048 values.
AUDIOSTREAM *fake_play(int len, int bits, int stereo, int freq, int vol, int pan)
{
    ++stand_in.plays;
    if (stand_in.refuse_play)
        return nullptr;
    stand_in.len = len;
    stand_in.bits = bits;
    stand_in.stereo = stereo;
    stand_in.freq = freq;
    stand_in.vol = vol;
    stand_in.pan = pan;
    // Filled with a pattern, so a poll that forgets to clear the buffer shows.
    stand_in.buffer.assign(static_cast<size_t>(len) * (stereo ? 2 : 1), 0x5A5A);
    return &stand_in.stream;
}

// Null while buffers are withheld or after fake_stop cleared the buffer. It is refilled with the
// pattern each time, so samples left from the last hand-back cannot hide a poll that writes too
// little.
void *fake_get_buffer(AUDIOSTREAM *)
{
    if (!stand_in.give_buffers || stand_in.buffer.empty())
        return nullptr;
    std::fill(stand_in.buffer.begin(), stand_in.buffer.end(), 0x5A5A);
    return stand_in.buffer.data();
}

// Counts every hand-back even when not recording. XOR with 0x8000 turns the unsigned samples into
// signed ones: 0x8000 becomes 0, 0xFFFF becomes 32767, 0x0000 becomes -32768.
void fake_free_buffer(AUDIOSTREAM *)
{
    ++stand_in.buffers;
    if (!stand_in.record)
        return;
    const size_t at = stand_in.recorded.size();
    stand_in.recorded.resize(at + stand_in.buffer.size());
    for (size_t i = 0; i < stand_in.buffer.size(); ++i)
        stand_in.recorded[at + i] = static_cast<int16_t>(stand_in.buffer[i] ^ 0x8000u);
}

void fake_stop(AUDIOSTREAM *)
{
    ++stand_in.stops;
    stand_in.buffer.clear();
}

void fake_adjust(AUDIOSTREAM *, int vol, int pan, int freq, int loop)
{
    ++stand_in.adjusts;
    stand_in.adj_vol = vol;
    stand_in.adj_pan = pan;
    stand_in.adj_freq = freq;
    stand_in.adj_loop = loop;
}

int fake_mixer_rate() { return stand_in.mixer_rate; }

}   // namespace

namespace {

// The whole file as a string; an unreadable file gives an empty one.
std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}   // namespace

// The files are made once per build and kept: ctest runs every test in a process of its own, and
// sox -R makes the same bytes each time. The folder is named after the script's text, so an
// edited script makes fresh files. Made under a temporary name and renamed into place, so
// processes running side by side never see half a set.
const std::string &mp3_dir()
{
    // Cached for the process once set; a failed attempt leaves it empty, so the next call tries
    // again.
    static std::string dir;
    if (!dir.empty())
        return dir;
    // Not beside __FILE__: a package build maps source paths to relative ones, and the tests
    // change folder.
    const std::string script = TEST_SOURCE_DIR "/player/stream/make_mp3s.sh";
    char tag[32];
    snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(text_of(script)));
    const std::string wanted = std::string(BUILD_DIR) + "/stream_test_mp3s_" + tag;
    std::error_code ec;
    // m25.mp3 is taken as the sign of a finished set; the rename below makes the folder appear
    // only whole.
    if (!std::filesystem::exists(wanted + "/m25.mp3", ec)) {
        std::string tmpl = std::string(BUILD_DIR) + "/stream_test_mp3s_tmp_XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            ADD_FAILURE() << "no temp folder in " << BUILD_DIR;
            return dir;
        }
        const std::string cmd = "sh '" + script + "' '" + tmpl + "'";
        if (std::system(cmd.c_str()) != 0) {
            ADD_FAILURE() << "make_mp3s.sh failed (sox and lame needed)";
            std::filesystem::remove_all(tmpl, ec);
            return dir;
        }
        // Fails if another process renamed its own set into place first; then this copy is dropped
        // and the other is used.
        std::filesystem::rename(tmpl, wanted, ec);
        if (ec)   // another process got there first
            std::filesystem::remove_all(tmpl, ec);
    }
    dir = wanted;
    return dir;
}

std::string mp3_path(const char *name) { return mp3_dir() + "/" + name; }

std::string scratch_path(const char *name)
{
    // Made on first use; the exit hook is registered only when mkdtemp succeeded.
    if (scratch_dir.empty()) {
        char tmpl[] = "/tmp/tresselin_stream_XXXXXX";
        if (const char *d = mkdtemp(tmpl)) {
            scratch_dir = d;
            std::atexit(remove_scratch);
        }
    }
    return scratch_dir + "/" + name;
}

Bytes read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// An ID3v2 tag's size is four 7-bit bytes after its 10-byte header: bytes 0,0,2,1 give 257, so the
// walk starts at 267. A "TAG" stops the walk. Bytes that do not parse as a header are skipped one
// at a time, and a frame running past the end stops the walk.
std::vector<int> frame_offsets(const Bytes &file)
{
    std::vector<int> offsets;
    const int n = static_cast<int>(file.size());
    int pos = 0;
    if (n >= 10 && memcmp(file.data(), "ID3", 3) == 0)
        pos = 10 + ((file[6] & 0x7f) << 21 | (file[7] & 0x7f) << 14 | (file[8] & 0x7f) << 7 |
                    (file[9] & 0x7f));
    FrameFacts f{};
    while (pos + 4 <= n) {
        if (n - pos >= 3 && memcmp(file.data() + pos, "TAG", 3) == 0)
            break;
        if (!frame_header_parse(file.data() + pos, &f)) {
            ++pos;
            continue;
        }
        // The frame length excludes the 4-byte header, hence the +4.
        const int next = pos + f.length + 4;
        if (next > n)
            break;
        offsets.push_back(pos);
        pos = next;
    }
    return offsets;
}

// Each run's file is walked again for its offsets. A run reaching past the frame count fails the
// expectation, and the loop stops at the last frame.
Bytes splice_frames(const std::vector<FrameRun> &runs)
{
    Bytes out;
    for (const FrameRun &run : runs) {
        const std::vector<int> offsets = frame_offsets(*run.file);
        EXPECT_LE(run.to, static_cast<int>(offsets.size()));
        for (int i = run.from; i < run.to && i < static_cast<int>(offsets.size()); ++i) {
            const size_t begin = static_cast<size_t>(offsets[i]);
            FrameFacts f{};
            frame_header_parse(run.file->data() + begin, &f);
            const size_t end = begin + static_cast<size_t>(f.length) + 4;
            out.insert(out.end(), run.file->begin() + begin, run.file->begin() + end);
        }
    }
    return out;
}

// n counts the 10-byte header, so the body size is n - 10, written 7 bits a byte: n 1034 gives
// body 1024, bytes 0,0,8,0. The tag is version 3.0 with no flags, zero-filled up to n bytes, and
// the file follows.
Bytes behind_id3v2(int n, const Bytes &file)
{
    const int body = n - 10;
    Bytes out = {'I',
                 'D',
                 '3',
                 3,
                 0,
                 0,
                 static_cast<unsigned char>((body >> 21) & 0x7f),
                 static_cast<unsigned char>((body >> 14) & 0x7f),
                 static_cast<unsigned char>((body >> 7) & 0x7f),
                 static_cast<unsigned char>(body & 0x7f)};
    out.resize(static_cast<size_t>(n), 0);
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// A xorshift with shifts 13, 17 and 5. Seed 0 becomes 1, since a zero state stays zero. Each byte
// is bits 7 to 14 of the state, and the same seed always gives the same bytes.
Bytes junk(int n, uint32_t seed)
{
    Bytes b(static_cast<size_t>(n));
    uint32_t x = seed ? seed : 1;
    for (auto &c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<unsigned char>(x >> 7);
    }
    return b;
}

namespace {

// The whole buffer is fed at once, and decoding runs until any result other than OK or a new
// format, which includes running out of data. Allowing only signed 16-bit stereo at the nine rates
// makes the output interleaved stereo whatever the file.
Pcm whole_decode(const Bytes &data, bool gapless)
{
    Pcm pcm;
    mpg123_init();
    int err = 0;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    // Stereo always, as the layer plays: a mono frame on both channels.
    if (gapless) {
        mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    } else {
        // Without gapless, and with the Info frame ignored as a header, it decodes as a frame of
        // its own.
        mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        mpg123_param(h, MPG123_ADD_FLAGS,
                     MPG123_IGNORE_INFOFRAME | MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    }
    mpg123_format_none(h);
    const long rates[] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
    for (long r : rates)
        mpg123_format(h, r, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(h);
    mpg123_feed(h, data.data(), data.size());
    for (;;) {
        off_t num;
        unsigned char *audio;
        size_t bytes;
        const int r = mpg123_decode_frame(h, &num, &audio, &bytes);
        if (r == MPG123_NEW_FORMAT)
            continue;
        if (r != MPG123_OK)
            break;
        const int16_t *s = reinterpret_cast<const int16_t *>(audio);
        // bytes / 2 samples of 16 bits each.
        pcm.insert(pcm.end(), s, s + bytes / 2);
    }
    mpg123_delete(h);
    return pcm;
}

}   // namespace

Pcm reference_decode(const Bytes &data) { return whole_decode(data, false); }

Pcm gapless_decode(const Bytes &data) { return whole_decode(data, true); }

// stand_in is reset before the fakes go in, and buffers are given out and recorded by default.
StandInAudio::StandInAudio()
{
    stand_in = StandIn{};
    stand_in.give_buffers = true;
    stand_in.record = true;
    audio_seam = AudioSeam{fake_play, fake_get_buffer, fake_free_buffer, fake_stop,
                           fake_adjust, nullptr, nullptr, fake_mixer_rate, nullptr, nullptr};
}

// Puts back the real library's calls, whatever the seam held before, and clears stand_in.
StandInAudio::~StandInAudio()
{
    audio_seam = allegro_audio_seam;
    stand_in = StandIn{};
}

MemoryFeeder::MemoryFeeder(Bytes bytes) : data(std::move(bytes)) {}

MemoryFeeder::~MemoryFeeder() { mp3stream_destroy(stream); }

// The stream is told the first block is the last when the file is shorter than one block.
bool MemoryFeeder::open()
{
    const size_t first = std::min<size_t>(data.size(), SONG_BLOCK_SIZE);
    pos = first;
    stream = mp3stream_create(data.data(), static_cast<int>(first), first < SONG_BLOCK_SIZE);
    return stream != nullptr;
}

// Refills only when the stream offers a half. A full block is reported as -1, a short one by its
// length; past the end, n is 0 and 0 is reported. Each value is recorded in refills.
int MemoryFeeder::feed(bool refill)
{
    unsigned char *half = mp3stream_get_buffer(stream);
    if (half && refill) {
        const size_t n = std::min<size_t>(SONG_BLOCK_SIZE, data.size() - pos);
        memcpy(half, data.data() + pos, n);
        pos += n;
        const int given = n == SONG_BLOCK_SIZE ? -1 : static_cast<int>(n);
        refills.push_back(given);
        mp3stream_free_buffer(stream, given);
    }
    return mp3stream_poll(stream);
}

int MemoryFeeder::run(int max_polls)
{
    for (int i = 0; i < max_polls; ++i) {
        const int r = feed();
        if (r != MP3_POLL_OK)
            return r;
    }
    return MP3_POLL_OK;
}

// Ten times log10 of signal power over error power: an error a tenth of the signal's amplitude
// gives a ratio of 100, so 20 dB. Identical samples return 999 instead of dividing by zero. Both
// ranges must hold count samples.
double snr_db(const Pcm &want, size_t want_from, const Pcm &got, size_t got_from, size_t count)
{
    double signal = 0, noise = 0;
    for (size_t i = 0; i < count; ++i) {
        const double w = want[want_from + i];
        const double d = w - got[got_from + i];
        signal += w * w;
        noise += d * d;
    }
    if (noise == 0)
        return 999.0;
    return 10.0 * std::log10(signal / noise);
}

Pcm read_wav_samples(const std::string &path)
{
    const Bytes b = read_file(path);
    // Walk the RIFF chunks to "data"; sox may write more than the minimal header.
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint32_t size = b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 |
                              static_cast<uint32_t>(b[pos + 7]) << 24;
        if (memcmp(b.data() + pos, "data", 4) == 0) {
            const size_t end = std::min(b.size(), pos + 8 + size);
            Pcm pcm;
            for (size_t i = pos + 8; i + 1 < end; i += 2)
                pcm.push_back(static_cast<int16_t>(b[i] | b[i + 1] << 8));
            return pcm;
        }
        pos += 8 + size + (size & 1);
    }
    return {};
}
