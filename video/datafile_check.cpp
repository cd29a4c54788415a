// SPDX-License-Identifier: MIT
// video/datafile_check.cpp -- a walk over the datafile's records: the object count, then per
// object its properties ("prop", type, size, bytes) and its chunk (packed size, negative when
// compressed, unpacked size, bytes). Nothing is decoded; every byte must be there.
#include "video/datafile_check.h"

#include <allegro.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int32_t DATAFILE_MAGIC = 0x414c4c2e;   // "ALL."
constexpr int32_t PROPERTY_TAG = 0x70726f70;     // "prop"

// A file stored packed is read through the library's file layer, which unpacks it.
struct PackedSource {
    PACKFILE *f;
    bool read(unsigned char *b, int n) { return pack_fread(b, n, f) == n; }
    bool skip(int64_t n)
    {
        static unsigned char sink[4096];
        while (n > 0) {
            const int k = n < static_cast<int64_t>(sizeof sink) ? static_cast<int>(n) : sizeof sink;
            if (!read(sink, k))
                return false;
            n -= k;
        }
        return true;
    }
};

// A file stored unpacked (the game's own are) is walked without reading its data: each chunk
// is skipped by seeking, and a skip past the end of the file is a cut. Reading the bytes
// through the library's file layer cost milliseconds of every start.
struct PlainSource {
    FILE *f;
    int64_t size;
    bool read(unsigned char *b, int n) { return fread(b, 1, n, f) == static_cast<size_t>(n); }
    bool skip(int64_t n)
    {
        const long here = ftell(f);
        return here >= 0 && here + n <= size && fseek(f, static_cast<long>(n), SEEK_CUR) == 0;
    }
};

template <class Source> bool get32(Source &src, int32_t &v)
{
    unsigned char b[4];
    if (!src.read(b, 4))
        return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                             static_cast<uint32_t>(b[2]) << 8 | b[3]);
    return true;
}

template <class Source> bool walk(Source &src)
{
    int32_t magic = 0, count = 0;
    bool ok = get32(src, magic) && magic == DATAFILE_MAGIC && get32(src, count) && count >= 0;
    for (int32_t i = 0; ok && i < count;) {
        int32_t type = 0;
        ok = get32(src, type);
        if (!ok)
            break;
        if (type == PROPERTY_TAG) {
            int32_t property = 0, size = 0;
            ok = get32(src, property) && get32(src, size) && size >= 0 && src.skip(size);
            continue;
        }
        int32_t packed = 0, unpacked = 0;
        ok = get32(src, packed) && get32(src, unpacked) && unpacked >= 0 &&
             src.skip(packed < 0 ? -static_cast<int64_t>(packed) : packed);
        i++;
    }
    return ok;
}

}   // namespace

bool datafile_whole(const char *path)
{
    FILE *plain = fopen(path, "rb");
    if (!plain)
        return false;
    struct stat st;
    unsigned char head[4] = {};
    PlainSource src{plain, 0};
    const bool unpacked = fstat(fileno(plain), &st) == 0 && S_ISREG(st.st_mode) &&
                          src.read(head, 4) && memcmp(head, "slh.", 4) == 0;
    if (unpacked) {
        src.size = st.st_size;
        const bool ok = walk(src);
        fclose(plain);
        return ok;
    }
    fclose(plain);
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    if (!f)
        return false;
    PackedSource packed{f};
    const bool ok = walk(packed);
    pack_fclose(f);
    return ok;
}
