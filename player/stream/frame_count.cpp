// SPDX-License-Identifier: MIT
// player/stream/frame_count.cpp -- see the header.
#include "player/stream/frame_count.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "player/stream/frame_header.h"

namespace {

constexpr int CHUNK = 65536;    // bytes read at once: about 150 frames at 128 kbit/s
constexpr int MARKS = 4096;     // frame offsets kept; every stride-th frame's
constexpr int TOC_ENTRIES = 100;

// The file seen through one chunk, read again whenever a position lies outside it.
struct Reader {
    int fd;
    int64_t size;
    unsigned char buf[CHUNK];
    int64_t at = -1;
    int len = 0;

    // n bytes at pos, or none past the end or on a read error.
    const unsigned char *bytes(int64_t pos, int n)
    {
        if (pos < 0 || pos + n > size)
            return nullptr;
        if (at < 0 || pos < at || pos + n > at + len) {
            const ssize_t got = pread(fd, buf, CHUNK, static_cast<off_t>(pos));
            if (got < n)
                return nullptr;
            at = pos;
            len = static_cast<int>(got);
        }
        return buf + (pos - at);
    }
};

// A frame of the song's own kind starts at pos: whole inside the file. Its whole length in *len.
bool frame_at(Reader &r, int64_t pos, const FrameFacts &kind, int *len)
{
    const unsigned char *h = r.bytes(pos, FRAME_HEADER_BYTES);
    FrameFacts f{};
    if (!h || !frame_header_parse(h, &f) || f.lsf != kind.lsf || f.mpeg25 != kind.mpeg25 ||
        f.freq_index != kind.freq_index)
        return false;
    *len = f.length + FRAME_HEADER_BYTES;
    return pos + *len <= r.size;
}

// After damage: the next position within the resynchronisation window where a frame starts and
// is followed by another (or by the end of the file), or -1.
int64_t resync(Reader &r, int64_t pos, const FrameFacts &kind)
{
    for (int64_t p = pos + 1; p < pos + MP3_RESYNC_WINDOW && p < r.size; ++p) {
        int len = 0, next = 0;
        if (frame_at(r, p, kind, &len) && (p + len == r.size || frame_at(r, p + len, kind, &next)))
            return p;
    }
    return -1;
}

}   // namespace

bool count_frames(int fd, int64_t start, XingHeader *table)
{
    struct stat st {};
    if (fd < 0 || !table || fstat(fd, &st) != 0)
        return false;
    // Static: 64 KB plus the marks is too much for the stack deep in a handler, and the layer
    // runs on one thread.
    static Reader r;
    static int64_t marks[MARKS];
    r.fd = fd;
    r.size = st.st_size;
    r.at = -1;
    r.len = 0;

    const unsigned char *h = r.bytes(start, FRAME_HEADER_BYTES);
    FrameFacts kind{};
    if (!h || !frame_header_parse(h, &kind))
        return false;

    // Every stride-th frame's offset is kept; when the marks are full, every other one goes and
    // the stride doubles, so any length fits in the same room.
    int64_t frames = 0, stride = 1;
    int kept = 0;
    int64_t pos = start;
    for (;;) {
        int len = 0;
        if (!frame_at(r, pos, kind, &len)) {
            const int64_t again = resync(r, pos, kind);
            if (again < 0 || !frame_at(r, again, kind, &len))
                break;
            pos = again;
        }
        if (frames % stride == 0) {
            if (kept == MARKS) {
                for (int i = 0; i < MARKS / 2; ++i)
                    marks[i] = marks[2 * i];
                kept = MARKS / 2;
                stride *= 2;
            }
            if (frames % stride == 0)
                marks[kept++] = pos - start;
        }
        ++frames;
        pos += len;
    }
    if (frames == 0 || frames > UINT32_MAX)
        return false;

    const int64_t span = pos - start;
    *table = XingHeader{};
    table->flags = XING_FRAMES | XING_BYTES | XING_TOC;
    table->frames = static_cast<uint32_t>(frames);
    table->bytes = static_cast<uint32_t>(std::min<int64_t>(span, UINT32_MAX));
    table->quality = -1;
    for (int i = 0; i < TOC_ENTRIES; ++i) {
        // Frame i hundredths in, found between the two marks around it.
        const double frame = static_cast<double>(frames) * i / TOC_ENTRIES;
        const int m = std::min(kept - 1, static_cast<int>(frame / static_cast<double>(stride)));
        const double from = static_cast<double>(marks[m]);
        const double to = m + 1 < kept ? static_cast<double>(marks[m + 1]) : static_cast<double>(span);
        const double frames_to = m + 1 < kept ? static_cast<double>((m + 1) * stride)
                                              : static_cast<double>(frames);
        const double base = static_cast<double>(m * stride);
        const double offset =
            frames_to > base ? from + (to - from) * (frame - base) / (frames_to - base) : from;
        table->toc[i] = static_cast<unsigned char>(std::clamp(offset * 256.0 / span, 0.0, 255.0));
    }
    return true;
}
