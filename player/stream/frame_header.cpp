// SPDX-License-Identifier: MIT
// player/stream/frame_header.cpp -- Layer III header test and the standard tables
// (ISO/IEC 11172-3, ISO/IEC 13818-3 and the MPEG-2.5 extension).
#include "player/stream/frame_header.h"

namespace {

// Version field values (bits 20..19).
constexpr int VERSION_25 = 0;
constexpr int VERSION_RESERVED = 1;
constexpr int VERSION_1 = 3;

// Layer III bitrates in kbit/s, by bitrate index. Row 0 MPEG-1, row 1 MPEG-2 and MPEG-2.5.
constexpr int BITRATE_KBPS[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Sampling frequencies in Hz. Row 0 MPEG-1, row 1 MPEG-2, row 2 MPEG-2.5.
constexpr int FREQ_HZ[3][3] = {
    {44100, 48000, 32000},
    {22050, 24000, 16000},
    {11025, 12000, 8000},
};

// Whole frame bytes for Layer III: 144 (MPEG-1) or 72 (lower frequencies) times bitrate over
// frequency, plus the padding byte.
int frame_total_bytes(int lsf, int bitrate, int freq, int padding)
{
    const int factor = lsf ? 72 : 144;
    return static_cast<int>(static_cast<int64_t>(factor) * bitrate / freq) + padding;
}

}   // namespace

uint32_t frame_header_word(const unsigned char *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool frame_header_valid(const unsigned char *p)
{
    const uint32_t h = frame_header_word(p);
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return false;
    if (((h >> 19) & 3) == VERSION_RESERVED)
        return false;
    if (((h >> 17) & 3) != 1)   // 01 is Layer III
        return false;
    const uint32_t bitrate_index = (h >> 12) & 15;
    if (bitrate_index == 0 || bitrate_index == 15)
        return false;
    return ((h >> 10) & 3) != 3;
}

bool frame_header_parse(const unsigned char *p, FrameFacts *facts)
{
    if (!frame_header_valid(p))
        return false;
    const uint32_t h = frame_header_word(p);
    const int version = static_cast<int>((h >> 19) & 3);
    FrameFacts f{};
    f.layer = 3;
    f.lsf = version != VERSION_1;
    f.mpeg25 = version == VERSION_25;
    f.bitrate_index = static_cast<int>((h >> 12) & 15);
    f.freq_index = static_cast<int>((h >> 10) & 3);
    f.padding = static_cast<int>((h >> 9) & 1);
    f.mode = static_cast<int>((h >> 6) & 3);
    f.channels = f.mode == 3 ? 1 : 2;
    f.freq = FREQ_HZ[f.mpeg25 ? 2 : (f.lsf ? 1 : 0)][f.freq_index];
    f.bitrate = BITRATE_KBPS[f.lsf][f.bitrate_index] * 1000;
    f.samples = f.lsf ? 576 : 1152;
    f.length = frame_total_bytes(f.lsf, f.bitrate, f.freq, f.padding) - FRAME_HEADER_BYTES;
    *facts = f;
    return true;
}

int frame_max_bytes(const FrameFacts &facts)
{
    return frame_total_bytes(facts.lsf, BITRATE_KBPS[facts.lsf][14] * 1000, facts.freq, 1);
}
