// SPDX-License-Identifier: MIT
// platform/folders.cpp -- see the header.
#include "platform/folders.h"

#include "platform/dos_fs.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int COPY_BLOCK = 64 * 1024;

// Writes all of buf; false on any error (a full disk included).
bool write_all(int fd, const char *buf, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, buf, (size_t)n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w == 0)
            errno = ENOSPC;   // took nothing and named no error: a full disk
        if (w <= 0)
            return false;
        buf += w;
        n -= w;
    }
    return true;
}

ssize_t read_some(int fd, char *buf, size_t n)
{
    for (;;) {
        const ssize_t r = read(fd, buf, n);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Reads exactly n bytes unless the file ends first; returns the count read, -1 on error.
ssize_t read_full(int fd, char *buf, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t r = read_some(fd, buf + got, n - got);
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += (size_t)r;
    }
    return (ssize_t)got;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    // Closes now and says whether the close itself went well (it can report a failed write).
    bool close_now()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

// Gives tmp the name final without ever replacing a file that has that name.
bool rename_no_replace(const char *tmp, const char *final_path)
{
    if (renameat2(AT_FDCWD, tmp, AT_FDCWD, final_path, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (link(tmp, final_path) != 0)
        return false;
    unlink(tmp);
    return true;
}

}   // namespace

bool hidden_entry(const char *name) { return !name || name[0] == '.' || name[0] == '\0'; }

bool scan_entries(const char *folder, const std::function<bool(const FolderItem &)> &visit)
{
    DIR *d = opendir(folder);
    if (!d)
        return false;
    const int dfd = dirfd(d);
    while (struct dirent *e = readdir(d)) {
        if (hidden_entry(e->d_name))
            continue;
        FolderItem item{e->d_name, false, 0};
        if (e->d_type == DT_DIR) {
            item.folder = true;
        } else {
            // Links, regular files and file systems that do not tell the type: ask, following
            // links, so a link to a folder is a folder and a link to a file has its size.
            struct stat st;
            if (fstatat(dfd, e->d_name, &st, 0) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                item.folder = true;
            else if (S_ISREG(st.st_mode))
                item.size = st.st_size;
            else
                continue;   // devices, pipes and sockets are no songs or pictures
        }
        if (!visit(item))
            break;
    }
    closedir(d);
    return true;
}

bool read_whole_file(const char *path, std::vector<char> &out, long long max_bytes)
{
    out.clear();
    Fd in(open_regular(path));
    struct stat st;
    if (in.get() < 0 || fstat(in.get(), &st) != 0 || st.st_size > max_bytes)
        return false;
    out.resize((size_t)st.st_size);
    const ssize_t got = read_full(in.get(), out.data(), out.size());
    if (got != (ssize_t)out.size()) {
        out.clear();   // it changed while being read: better nothing than half a picture
        return false;
    }
    return true;
}

bool path_exists(const char *path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}

bool make_folder(const char *path)
{
    struct stat st;
    if (stat(path, &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;   // said as the reason a copy into it failed
        return false;
    }
    return mkdir(path, 0755) == 0;
}

bool same_file_content(const char *a, const char *b)
{
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode))
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    if (sa.st_size != sb.st_size)
        return false;
    Fd fa(open_regular(a)), fb(open_regular(b));
    if (fa.get() < 0 || fb.get() < 0)
        return false;
    std::vector<char> ba(COPY_BLOCK), bb(COPY_BLOCK);
    for (;;) {
        const ssize_t na = read_full(fa.get(), ba.data(), ba.size());
        const ssize_t nb = read_full(fb.get(), bb.data(), bb.size());
        if (na < 0 || nb < 0 || na != nb)
            return false;
        if (na == 0)
            return true;
        if (memcmp(ba.data(), bb.data(), (size_t)na) != 0)
            return false;
    }
}

bool copy_file_into(const char *from, const char *folder, const char *name, long long max_bytes,
                    int *error)
{
    int failed = 0;
    auto fail = [&](int e) {
        if (!failed)
            failed = e ? e : EIO;
    };
    char final_path[PATH_SIZE], tmp[PATH_SIZE];
    if (!join_path(final_path, sizeof final_path, folder, name))
        fail(ENAMETOOLONG);
    else if (path_exists(final_path))
        fail(EEXIST);
    Fd in(failed ? -1 : open_regular(from));
    struct stat st;
    if (!failed && (in.get() < 0 || fstat(in.get(), &st) != 0))
        fail(errno);
    else if (!failed && max_bytes >= 0 && st.st_size > max_bytes)
        fail(EFBIG);
    // Made only for this run's writer, and only readable to others once whole.
    Fd out(failed ? -1 : work_copy_open(folder, name, tmp, sizeof tmp, 0600));
    if (!failed && out.get() < 0)
        fail(errno);
    long long copied = 0;
    std::vector<char> buf(failed ? 0 : COPY_BLOCK);
    while (!failed) {
        const ssize_t r = read_some(in.get(), buf.data(), buf.size());
        if (r < 0)
            fail(errno);
        if (r <= 0)
            break;
        copied += r;
        // The file may have grown since it was looked at.
        if (max_bytes >= 0 && copied > max_bytes)
            fail(EFBIG);
        else if (!write_all(out.get(), buf.data(), r))
            fail(errno);
    }
    // The copy is readable like any picture shipped with the game.
    if (out.get() >= 0) {
        if (!failed && (fchmod(out.get(), 0644) != 0 || fsync(out.get()) != 0))
            fail(errno);
        if (!out.close_now())
            fail(errno);
        if (!failed && !rename_no_replace(tmp, final_path))
            fail(errno);
        if (failed)
            unlink(tmp);
    }
    if (error)
        *error = failed;
    return !failed;
}
