// SPDX-License-Identifier: MIT
// platform/folder_lock.cpp -- see the header.
#include "platform/folder_lock.h"

#include "platform/dos_fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int lock_fd = -1;   // held open for the whole run: closing it would let the lock go

}   // namespace

FolderLock lock_start_folder(const char *folder)
{
    char path[PATH_SIZE];
    if (!join_path(path, sizeof path, folder, FOLDER_LOCK_FILE))
        return FolderLock::unavailable;
    // Close-on-exec: a message window the library starts must not carry the lock on after
    // this run has ended.
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return FolderLock::unavailable;
    int rc;
    do
        rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        return taken ? FolderLock::taken : FolderLock::unavailable;
    }
    if (lock_fd >= 0)
        close(lock_fd);   // a second call (tests) moves the lock
    lock_fd = fd;
    return FolderLock::held;
}
