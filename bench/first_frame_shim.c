// SPDX-License-Identifier: MIT
/* Preloaded into the game by bench/startup.sh: prints how long after BENCH_T0 (ns since the
 * epoch, taken just before exec) the first full-window image reached the X server. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

// Set on the first image of at least 800 x 600, even when BENCH_T0 is unset, so only one line is
// ever printed.
static int reported;

static void report(unsigned w, unsigned h)
{
    if (reported || w < 800 || h < 600)
        return;
    reported = 1;
    const char *t0s = getenv("BENCH_T0");
    if (!t0s)
        return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // This uses the same realtime clock in nanoseconds as BENCH_T0, so the difference spans the
    // exec.
    long long now = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
    long long t0 = atoll(t0s);
    fprintf(stderr, "BENCH first_full_frame_ms %.1f\n", (now - t0) / 1e6);
}

// This replaces the X library's call; dlsym with RTLD_NEXT finds the real function once, and the
// pointer is cached.
int XPutImage(Display *d, Drawable dr, GC gc, XImage *im, int sx, int sy, int dx, int dy,
              unsigned int w, unsigned int h)
{
    static int (*real)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned, unsigned);
    if (!real)
        real = dlsym(RTLD_NEXT, "XPutImage");
    int r = real(d, dr, gc, im, sx, sy, dx, dy, w, h);
    // XSync waits for the server to process the request, so the time includes delivery and not
    // just queueing.
    XSync(d, False);
    report(w, h);
    return r;
}

int XShmPutImage(Display *d, Drawable dr, GC gc, XImage *im, int sx, int sy, int dx, int dy,
                 unsigned int w, unsigned int h, int send_event)
{
    static int (*real)(Display *, Drawable, GC, XImage *, int, int, int, int, unsigned, unsigned,
                       int);
    if (!real)
        real = dlsym(RTLD_NEXT, "XShmPutImage");
    int r = real(d, dr, gc, im, sx, sy, dx, dy, w, h, send_event);
    XSync(d, False);
    report(w, h);
    return r;
}
