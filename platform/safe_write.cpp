// SPDX-License-Identifier: MIT
// platform/safe_write.cpp -- see the header.
#include "platform/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

FileWriteCall file_write_call = ::write;

namespace {

// Reads the kernel's random pool; the clock and a counter stand in only when it gives
// nothing, and the exclusive open below keeps even a foreseen name from being written through.
void random_suffix(char suffix[WORK_SUFFIX_LEN + 1])
{
    static const char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char r[WORK_SUFFIX_LEN];
    if (getrandom(r, sizeof r, GRND_NONBLOCK) != (ssize_t)sizeof r) {
        static unsigned counter = 0;
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        unsigned long long x = (unsigned long long)ts.tv_nsec ^
                               ((unsigned long long)getpid() << 20) ^ (++counter * 2654435761u);
        for (unsigned char &b : r) {
            b = (unsigned char)x;
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            b ^= (unsigned char)(x >> 56);
        }
    }
    for (int i = 0; i < WORK_SUFFIX_LEN; i++)
        suffix[i] = letters[r[i] % (sizeof letters - 1)];
    suffix[WORK_SUFFIX_LEN] = '\0';
}

// Enough names to get past any that stand in the way by chance; names that stand in the way
// every time are someone's doing, and the save is better refused.
constexpr int WORK_NAME_TRIES = 64;
constexpr int WORK_PATH_SIZE = 4096;   // the kept file's path plus the work copy's additions

bool write_all(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = file_write_call(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;   // a write that takes nothing and names no error: a full disk
        if (n <= 0)
            return false;     // a full disk, a quota, a file size limit
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}   // namespace

WorkSuffixCall work_suffix_call = random_suffix;

int work_copy_open(const char *folder, const char *name, char *work, int work_size, int mode)
{
    for (int i = 0; i < WORK_NAME_TRIES; i++) {
        char suffix[WORK_SUFFIX_LEN + 1];
        work_suffix_call(suffix);
        // The name is shortened so the work copy's own name stays within the system's limit.
        const int n = snprintf(work, work_size, "%s/.copy-%.200s-%s", folder, name, suffix);
        if (n < 0 || n >= work_size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd;
        do
            fd = ::open(work, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool work_copy_name(const char *name)
{
    // ".copy-" NAME "-" and the WORK_SUFFIX_LEN characters of the suffix
    const size_t n = strlen(name);
    return strncmp(name, ".copy-", 6) == 0 && n >= 6 + 1 + 1 + WORK_SUFFIX_LEN &&
           name[n - WORK_SUFFIX_LEN - 1] == '-';
}

int remove_work_copies(const char *folder)
{
    DIR *d = opendir(folder);
    if (!d)
        return 0;
    int removed = 0;
    const int dfd = dirfd(d);
    while (const dirent *e = readdir(d)) {
        struct stat st;
        // A link or a folder by that name is nobody's work copy.
        if (!work_copy_name(e->d_name) || fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (unlinkat(dfd, e->d_name, 0) == 0)
            removed++;
    }
    closedir(d);
    return removed;
}

bool write_file_whole(const char *path, const void *data, size_t size, int *error)
{
    int failed = 0;
    auto fail = [&](int e) {
        if (!failed)
            failed = e ? e : EIO;
    };
    // The work copy goes in the kept file's own folder: a rename never crosses file systems.
    const char *slash = strrchr(path, '/');
    const std::string folder = !slash ? "." : slash == path ? "/" : std::string(path, slash);
    const char *name = slash ? slash + 1 : path;
    char work[WORK_PATH_SIZE];
    // Readable as the player's umask says, as a file made by any other program would be.
    const int fd = work_copy_open(folder.c_str(), name, work, sizeof work, 0666);
    if (fd < 0) {
        if (error)
            *error = errno ? errno : EIO;
        return false;   // nothing was made, so nothing is removed
    }
    if (!write_all(fd, data, size))
        fail(errno);
    // Synced before the rename, so a crash of the machine cannot leave the new name on blocks
    // that were never written; a file system that allocates late says "full" only here.
    if (!failed && fsync(fd) != 0)
        fail(errno);
    struct stat st;
    if (!failed && (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(size)))
        fail(EIO);
    if (::close(fd) != 0)
        fail(errno);
    // rename replaces whatever name stands at path, a link included, without following it.
    if (!failed && rename(work, path) != 0)
        fail(errno);
    if (failed)
        unlink(work);
    if (error)
        *error = failed;
    // The folder is not synced after the rename: a machine that stops right then may come
    // back with the old version, never with a cut one, and the sync would double the cost of
    // every save, which the player waits for at each deal.
    return !failed;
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

void note_save(SaveNotice &notice, bool ok, const char *message, int error)
{
    if (ok) {
        notice.said = false;
        return;
    }
    if (notice.said)
        return;
    notice.said = true;
    const char *rest = error ? strstr(message, ": ") : nullptr;
    if (!error)
        fputs(message, stdout);
    else if (!rest)
        printf("%s (%s)", message, strerror(error));
    else
        printf("%.*s (%s)%s", (int)(rest - message), message, strerror(error), rest);
    fputc('\n', stdout);
    fflush(stdout);
}
