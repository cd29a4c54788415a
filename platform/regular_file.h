// SPDX-License-Identifier: MIT
// platform/regular_file.h -- opening a song or a picture the player named, without ever waiting
// on what is not a file. A FIFO put where a song was would hold a plain open() until a writer
// came, freezing the game; a link to /dev/zero would feed it bytes for ever.
#pragma once
#include <cerrno>
#include <cstdio>

// A read-only descriptor on path when it is a regular file (links followed), set back to
// blocking reads; -1 for anything else (FIFO, device, socket, folder) or when it cannot be
// opened. The open itself never blocks.
int open_regular(const char *path);
// The same, as a stdio stream ("rb"); nullptr when open_regular would give -1.
FILE *fopen_regular(const char *path);
// True when path names a regular file (links followed); says nothing about reading it.
bool is_regular_file(const char *path);

// A regular file held open under a name that opens that same file again, for the library's
// loaders, which take names only: whatever is put at path afterwards, the name keeps reaching
// the file that was checked.
class RegularFileName {
public:
    explicit RegularFileName(const char *path);   // open_regular(path)
    ~RegularFileName();
    RegularFileName(const RegularFileName &) = delete;
    RegularFileName &operator=(const RegularFileName &) = delete;

    bool ok() const { return fd_ >= 0; }
    const char *name() const { return name_; }   // "" unless ok()
    int error() const { return error_; }         // errno of the refusal, 0 when ok()
    bool missing() const { return error_ == ENOENT; }
    long long size() const;                      // the file's size now, -1 unless ok()

private:
    int fd_ = -1;
    int error_ = 0;
    char name_[40] = "";
};

// True when a refusal's errno says the path names something other than a regular file (a FIFO,
// a device, a socket, a folder) rather than nothing or a file that cannot be read.
bool not_a_regular_file(int error);
// Says in one console line that what stands at name (as the player knows it, e.g.
// "statistics.fyl") is not a regular file and is treated as missing.
void say_not_regular(const char *name);
