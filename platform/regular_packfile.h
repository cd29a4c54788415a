// SPDX-License-Identifier: MIT
// platform/regular_packfile.h -- a song's file as an Allegro packfile, opened as open_regular
// opens it. pack_fopen opens by name and would wait in open() for a FIFO's writer, or read a
// link to /dev/zero for ever; this refuses both at once.
#pragma once

struct PACKFILE;

// A read-only packfile on path when it is a regular file (links followed), or nullptr. Reads,
// forward seeks, pack_feof, pack_ferror and pack_fclose behave as on pack_fopen(path, "r");
// writes fail.
PACKFILE *pack_fopen_regular(const char *path);
