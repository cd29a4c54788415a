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

bool get32(PACKFILE *f, int32_t &v)
{
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4)
        return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                             static_cast<uint32_t>(b[2]) << 8 | b[3]);
    return true;
}

bool skip(PACKFILE *f, int64_t n)
{
    static char sink[4096];
    while (n > 0) {
        const long k = n < static_cast<int64_t>(sizeof sink) ? static_cast<long>(n) : sizeof sink;
        if (pack_fread(sink, k, f) != k)
            return false;
        n -= k;
    }
    return true;
}

// The same walk over a file stored unpacked (the game's own are), without reading the data:
// each chunk is skipped by seeking, and a skip past the end of the file is a cut. Reading the
// bytes through the library's file layer cost milliseconds of every start.
bool get32(FILE *f, int32_t &v)
{
    unsigned char b[4];
    if (fread(b, 1, 4, f) != 4)
        return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                             static_cast<uint32_t>(b[2]) << 8 | b[3]);
    return true;
}

bool skip(FILE *f, int64_t n, int64_t size)
{
    const long here = ftell(f);
    return here >= 0 && n >= 0 && here + n <= size && fseek(f, static_cast<long>(n), SEEK_CUR) == 0;
}

bool walk_unpacked(FILE *f, int64_t size)
{
    int32_t magic = 0, count = 0;
    bool ok = get32(f, magic) && magic == DATAFILE_MAGIC && get32(f, count) && count >= 0;
    for (int32_t i = 0; ok && i < count;) {
        int32_t type = 0;
        ok = get32(f, type);
        if (!ok)
            break;
        if (type == PROPERTY_TAG) {
            int32_t property = 0, bytes = 0;
            ok = get32(f, property) && get32(f, bytes) && bytes >= 0 && skip(f, bytes, size);
            continue;
        }
        int32_t packed = 0, unpacked = 0;
        ok = get32(f, packed) && get32(f, unpacked) && unpacked >= 0 &&
             skip(f, packed < 0 ? -static_cast<int64_t>(packed) : packed, size);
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
    char head[4] = {};
    const bool unpacked = fstat(fileno(plain), &st) == 0 && S_ISREG(st.st_mode) &&
                          fread(head, 1, 4, plain) == 4 && memcmp(head, "slh.", 4) == 0;
    if (unpacked) {
        const bool ok = walk_unpacked(plain, st.st_size);
        fclose(plain);
        return ok;
    }
    fclose(plain);
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    if (!f)
        return false;
    int32_t magic = 0, count = 0;
    bool ok = get32(f, magic) && magic == DATAFILE_MAGIC && get32(f, count) && count >= 0;
    for (int32_t i = 0; ok && i < count;) {
        int32_t type = 0;
        ok = get32(f, type);
        if (!ok)
            break;
        if (type == PROPERTY_TAG) {
            int32_t property = 0, size = 0;
            ok = get32(f, property) && get32(f, size) && size >= 0 && skip(f, size);
            continue;
        }
        int32_t packed = 0, unpacked = 0;
        ok = get32(f, packed) && get32(f, unpacked) && unpacked >= 0 &&
             skip(f, packed < 0 ? -static_cast<int64_t>(packed) : packed);
        i++;
    }
    pack_fclose(f);
    return ok;
}
