/* SPDX-License-Identifier: MIT */
/* A disk that stalls on one file: the open of the path ending in $STALL_AT_OPEN first touches
 * $STALL_MARK (so the test knows the program got that far), then waits two minutes, as a hung
 * network share would. Loaded with LD_PRELOAD by the end-to-end tests of the quit signals. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*open_fn)(const char *, int, ...);

static int real_open(const char *name, const char *path, int flags, mode_t mode)
{
    open_fn next = (open_fn)dlsym(RTLD_NEXT, name);
    return next ? next(path, flags, mode) : -1;
}

static void maybe_stall(const char *path)
{
    const char *at = getenv("STALL_AT_OPEN");
    const char *mark = getenv("STALL_MARK");
    if (!at || !path)
        return;
    const size_t n = strlen(path), m = strlen(at);
    if (n < m || strcmp(path + n - m, at) != 0)
        return;
    if (mark) {
        const int fd = real_open("open", mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    struct timespec left = {120, 0};
    while (nanosleep(&left, &left) != 0) {
    }
}

/* The mode comes only with the flags that create. */
#define STALLED_OPEN(name)                                                                 \
    int name(const char *path, int flags, ...)                                             \
    {                                                                                      \
        mode_t mode = 0;                                                                   \
        if (flags & (O_CREAT | O_TMPFILE)) {                                               \
            va_list ap;                                                                    \
            va_start(ap, flags);                                                           \
            mode = va_arg(ap, mode_t);                                                     \
            va_end(ap);                                                                    \
        }                                                                                  \
        maybe_stall(path);                                                                 \
        return real_open(#name, path, flags, mode);                                        \
    }

STALLED_OPEN(open)
STALLED_OPEN(open64)
