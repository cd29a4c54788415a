// SPDX-License-Identifier: MIT
// tests/support/playlist_record.cpp -- see the header.
#include "support/playlist_record.h"

#include <algorithm>
#include <cstdint>

std::string playlist_record(const std::string &path, const std::string &name, long size, int secs,
                            int mark)
{
    // All zeros first, so a path or name shorter than its field, or cut to 255 or 43 bytes, is
    // followed by zero bytes.
    std::string r(316, '\0');
    r.replace(0, std::min<size_t>(path.size(), 255), path, 0, 255);
    r.replace(256, std::min<size_t>(name.size(), 43), name, 0, 43);
    const int32_t fields[4] = {static_cast<int32_t>(size), secs / 60, secs % 60, mark};
    // Field f fills bytes 300+4f to 303+4f, lowest byte first: mark 258 at offset 312 becomes 02
    // 01 00 00.
    for (int f = 0; f < 4; f++)
        for (int b = 0; b < 4; b++)
            r[300 + 4 * f + b] = static_cast<char>(static_cast<uint32_t>(fields[f]) >> (8 * b));
    return r;
}
