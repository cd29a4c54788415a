// SPDX-License-Identifier: MIT
// platform/regular_packfile.cpp -- see the header: the descriptor from open_regular, read
// through a vtable of plain system calls, so the type checked is the type read.
#include "platform/regular_packfile.h"

#include "platform/regular_file.h"

#include <allegro.h>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct RegularFile {
    int fd;
    bool error;   // a read or a seek failed; pack_ferror reports it
};

RegularFile *of(void *userdata) { return static_cast<RegularFile *>(userdata); }

int regular_close(void *userdata)
{
    RegularFile *f = of(userdata);
    const int r = close(f->fd);
    delete f;
    return r == 0 ? 0 : -1;
}

// As many of the n bytes as the file still holds: a regular file gives them all unless it
// ends, so a short count means the end (or an error, which pack_ferror tells).
long regular_read(void *p, long n, void *userdata)
{
    RegularFile *f = of(userdata);
    unsigned char *dest = static_cast<unsigned char *>(p);
    long done = 0;
    while (done < n) {
        const ssize_t got = read(f->fd, dest + done, static_cast<size_t>(n - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            f->error = true;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int regular_getc(void *userdata)
{
    unsigned char c;
    return regular_read(&c, 1, userdata) == 1 ? c : EOF;
}

// Only the byte just read can go back, as with Allegro's own files.
int regular_ungetc(int c, void *userdata)
{
    return lseek(of(userdata)->fd, -1, SEEK_CUR) < 0 ? EOF : c;
}

int regular_putc(int, void *) { return EOF; }
long regular_write(const void *, long, void *) { return 0; }

// Forward from where reading stands, like pack_fseek. Past the end is allowed: the next read
// then finds the end, as Allegro's own files do.
int regular_seek(void *userdata, int offset)
{
    RegularFile *f = of(userdata);
    if (offset < 0 || lseek(f->fd, offset, SEEK_CUR) < 0) {
        f->error = true;
        return -1;
    }
    return 0;
}

// True once nothing is left to read, before a read has come back short.
int regular_eof(void *userdata)
{
    const int fd = of(userdata)->fd;
    struct stat st;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    return at < 0 || fstat(fd, &st) != 0 || at >= st.st_size;
}

int regular_error(void *userdata) { return of(userdata)->error ? 1 : 0; }

// In the library's order: close, getc, ungetc, fread, putc, fwrite, fseek, feof, ferror.
const PACKFILE_VTABLE regular_vtable = {
    regular_close, regular_getc, regular_ungetc, regular_read,  regular_putc,
    regular_write, regular_seek, regular_eof,    regular_error,
};

}   // namespace

PACKFILE *pack_fopen_regular(const char *path)
{
    const int fd = open_regular(path);
    if (fd < 0)
        return nullptr;
    RegularFile *f = new (std::nothrow) RegularFile{fd, false};
    PACKFILE *pf = f ? pack_fopen_vtable(&regular_vtable, f) : nullptr;
    if (!pf) {
        close(fd);
        delete f;
    }
    return pf;
}
