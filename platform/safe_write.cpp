// SPDX-License-Identifier: MIT
// platform/safe_write.cpp -- see the header.
#include "platform/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

FileWriteCall file_write_call = ::write;

namespace {

bool write_all(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = file_write_call(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;   // a full disk, a quota, a file size limit
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}   // namespace

bool write_file_whole(const char *path, const void *data, size_t size)
{
    const std::string work = std::string(path) + ".tmp";
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;   // a folder in its place is left alone: unlink below is never reached
    bool ok = write_all(fd, data, size);
    // Synced before the rename, so a crash of the machine cannot leave the new name on blocks
    // that were never written; a file system that allocates late says "full" only here.
    ok = ok && fsync(fd) == 0;
    struct stat st;
    ok = ok && fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(size);
    ok = ::close(fd) == 0 && ok;
    ok = ok && rename(work.c_str(), path) == 0;
    if (!ok)
        unlink(work.c_str());
    // The folder is not synced after the rename: a machine that stops right then may come
    // back with the old version, never with a cut one, and the sync would double the cost of
    // every save, which the player waits for at each deal.
    return ok;
}

MemoryFile::~MemoryFile() { close(); }

bool MemoryFile::open()
{
    if (fd_ >= 0)
        return true;
    const int fd = memfd_create("tresselin-save", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    // The library opens files by name; the process's own descriptor table gives this one a name
    // that opens the same memory, and truncating through it empties it as a file would be.
    const int n = snprintf(name_, sizeof name_, "/proc/self/fd/%d", fd);
    if (n <= 0 || n >= static_cast<int>(sizeof name_) || access(name_, W_OK) != 0) {
        ::close(fd);
        name_[0] = '\0';
        return false;
    }
    fd_ = fd;
    return true;
}

bool MemoryFile::contents(std::string &out) const
{
    out.clear();
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0)
        return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = pread(fd_, &out[got], out.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool MemoryFile::replace(const std::string &bytes)
{
    if (fd_ < 0 || ftruncate(fd_, 0) != 0)
        return false;
    size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n =
            pwrite(fd_, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        put += static_cast<size_t>(n);
    }
    return true;
}

void MemoryFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    name_[0] = '\0';
}

void note_save(SaveNotice &notice, bool ok, const char *message)
{
    if (ok) {
        notice.said = false;
        return;
    }
    if (notice.said)
        return;
    notice.said = true;
    fputs(message, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}
