// SPDX-License-Identifier: MIT
// platform/folder_lock.cpp -- see the header.
#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int lock_fd = -1;   // held open for the whole run: closing it would let the lock go

}   // namespace

FolderLock lock_start_folder(const char *folder)
{
    // Close-on-exec: a message window the library starts must not carry the lock on after
    // this run has ended.
    int fd;
    do
        fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FolderLock::unavailable;
    int rc;
    do
        rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        close(fd);
        errno = why;
        return why == EWOULDBLOCK ? FolderLock::taken : FolderLock::unavailable;
    }
    if (lock_fd >= 0)
        close(lock_fd);   // a second call (tests) moves the lock
    lock_fd = fd;
    return FolderLock::held;
}
