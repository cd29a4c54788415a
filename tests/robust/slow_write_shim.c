// SPDX-License-Identifier: MIT
/* tests/robust/slow_write_shim.c -- preloaded into the game by the crash-safety test: writes
 * to the files the game keeps (config.txt, statistics.fyl, playlist.als and anything named
 * after them) go out one byte at a time with a pause between, so a kill at a random moment
 * often lands in the middle of one. Other writes pass untouched.
 * Built by the test itself: cc -shared -fPIC -o slow_write_shim.so slow_write_shim.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void *, size_t);

static int kept_file(int fd)
{
    char link[64], path[512];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    const char *base = strrchr(path, '/');
    base = base ? base + 1 : path;
    return strncmp(base, "config.txt", 10) == 0 || strncmp(base, "statistics.fyl", 14) == 0 ||
           strncmp(base, "playlist.als", 12) == 0;
}

ssize_t write(int fd, const void *buf, size_t count)
{
    if (!real_write)
        real_write = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    if (count == 0 || !kept_file(fd))
        return real_write(fd, buf, count);
    const struct timespec pause = {0, 300000}; /* 0.3 ms a byte */
    size_t done = 0;
    while (done < count) {
        const ssize_t w = real_write(fd, (const char *)buf + done, 1);
        if (w <= 0)
            return done > 0 ? (ssize_t)done : w;
        done += (size_t)w;
        nanosleep(&pause, NULL);
    }
    return (ssize_t)done;
}
