// SPDX-License-Identifier: MIT
// tests/support/full_disk.h -- a file system that fills while a file is written: the first
// write takes part of what it is given, the next ones answer ENOSPC, as write(2) does when
// the disk fills up under it. Only the game's own checked writes go through it
// (platform/safe_write.h); the library's writes into memory do not.
#pragma once
#include "platform/safe_write.h"
#include "platform/write_behind.h"

#include <cerrno>
#include <unistd.h>

inline int full_disk_writes = 0;   // writes since the disk was last made full

inline ssize_t full_disk_write(int fd, const void *buf, size_t n)
{
    if (full_disk_writes++ == 0 && n > 1)
        return ::write(fd, buf, n / 2);
    errno = ENOSPC;
    return -1;
}

// The disk changes between writes, never under one the writer thread has in hand.
inline void make_disk_full()
{
    wait_for_pending_writes();
    full_disk_writes = 0;
    file_write_call = full_disk_write;
}

inline void give_disk_room()
{
    wait_for_pending_writes();
    file_write_call = ::write;
}

// The disk is full for as long as the object lives.
class FullDisk {
public:
    FullDisk() { make_disk_full(); }
    ~FullDisk() { give_disk_room(); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};
