// SPDX-License-Identifier: MIT
// platform/regular_file.h -- opening a song or a picture the player named, without ever waiting
// on what is not a file. A FIFO put where a song was would hold a plain open() until a writer
// came, freezing the game; a link to /dev/zero would feed it bytes for ever.
#pragma once
#include <cstdio>

// A read-only descriptor on path when it is a regular file (links followed), set back to
// blocking reads; -1 for anything else (FIFO, device, socket, folder) or when it cannot be
// opened. The open itself never blocks.
int open_regular(const char *path);
// The same, as a stdio stream ("rb"); nullptr when open_regular would give -1.
FILE *fopen_regular(const char *path);
// True when path names a regular file (links followed); says nothing about reading it.
bool is_regular_file(const char *path);
