// SPDX-License-Identifier: MIT
// platform/regular_file.cpp -- see the header: O_NONBLOCK makes the open of a FIFO return at
// once, and the type is then checked on the descriptor itself, so nothing can swap the file
// between the check and the read.
#include "platform/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_regular(const char *path)
{
    if (!path || !*path)
        return -1;
    int fd;
    do
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = why;   // callers that say why a file was refused say this
        return -1;
    }
    // Reads of a regular file never block anyway; the flag is cleared so that callers who
    // test for EAGAIN never see it.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

FILE *fopen_regular(const char *path)
{
    const int fd = open_regular(path);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
}

bool is_regular_file(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

RegularFileName::RegularFileName(const char *path)
{
    errno = 0;
    const int fd = open_regular(path);
    if (fd < 0) {
        error_ = errno ? errno : EINVAL;
        return;
    }
    const int n = snprintf(name_, sizeof name_, "/proc/self/fd/%d", fd);
    if (n <= 0 || n >= static_cast<int>(sizeof name_)) {
        close(fd);
        name_[0] = '\0';
        error_ = ENAMETOOLONG;
        return;
    }
    fd_ = fd;
}

RegularFileName::~RegularFileName()
{
    if (fd_ >= 0)
        close(fd_);
}

long long RegularFileName::size() const
{
    struct stat st;
    return fd_ >= 0 && fstat(fd_, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool not_a_regular_file(int error)
{
    return error == EINVAL || error == EISDIR || error == ENXIO;   // ENXIO: a socket
}

void say_not_regular(const char *name)
{
    printf("%s is not a regular file (a FIFO, a device or a folder): it is treated as missing\n",
           name);
    fflush(stdout);
}
