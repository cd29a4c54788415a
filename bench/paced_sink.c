// SPDX-License-Identifier: MIT
/* bench/paced_sink.c -- a sound card stand-in for bench/player.sh: reads 16-bit stereo frames
 * from a named pipe (where ALSA's file plugin writes) at exactly the given rate, and appends
 * them to a file. ALSA's file sink over its null device takes sound as fast as it is made, which
 * measures the sink; read at the card's pace, the player does the work a player does.
 * Usage: paced_sink PIPE OUT RATE SECONDS (ends after SECONDS of sound, or when the writer goes
 * once sound has come: a player may open the device and close it again before it plays, to see
 * whether it is there, and the card must still be there for the real opening) */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

enum { PERIOD = 1024, FRAME_BYTES = 4 };

/* Blocks until a writer opens the pipe. ALSA's file plugin already holds back a whole device
 * buffer of sound before it writes any of it, as a card's buffer would, so the pipe holds only
 * the one period being read, not 64 KB: more would be heard as that much more delay than a card
 * has (set again at each opening: a pipe nobody holds open is a new pipe). */
static int open_card(const char *path)
{
    const int fd = open(path, O_RDONLY);
    if (fd >= 0)
        fcntl(fd, F_SETPIPE_SZ, PERIOD * FRAME_BYTES);
    return fd;
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: paced_sink PIPE OUT RATE SECONDS\n");
        return 2;
    }
    const long rate = atol(argv[3]);
    const long long total = atoll(argv[4]) * rate;   /* frames */
    int in = open_card(argv[1]);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || rate <= 0) {
        perror("paced_sink");
        return 1;
    }
    static char buf[PERIOD * FRAME_BYTES];
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    long long frames = 0;
    int heard = 0;   /* some sound came: from now on a writer that goes has finished */
    while (frames < total) {
        size_t have = 0;
        while (have < sizeof buf) {
            const ssize_t n = read(in, buf + have, sizeof buf - have);
            if (n > 0) {
                have += (size_t)n;
                heard = 1;
                continue;
            }
            if (heard || n < 0)
                return 0;   /* the writer closed the device */
            /* Opened and closed without a sound: a probe. Wait for the opening that plays. */
            close(in);
            in = open_card(argv[1]);
            if (in < 0) {
                perror("paced_sink");
                return 1;
            }
            clock_gettime(CLOCK_MONOTONIC, &next);
        }
        if (write(out, buf, have) != (ssize_t)have)
            return 1;
        frames += PERIOD;
        next.tv_nsec += (long)(PERIOD * 1000000000LL / rate);
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec++;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
    return 0;
}
