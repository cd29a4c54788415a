// SPDX-License-Identifier: MIT
// tests/support/playlist_record.h -- one record of mplayer/playlist.als, written by hand so a
// test can give the game a list it did not make itself.
#pragma once
#include <string>

// 316 bytes: the path (256, cut to 255), the name (44, cut to 43), then size, minutes, seconds
// and mark as little-endian 32-bit integers.
std::string playlist_record(const std::string &path, const std::string &name, long size, int secs,
                            int mark = 0);
