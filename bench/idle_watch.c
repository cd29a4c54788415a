// SPDX-License-Identifier: MIT
/* Used by bench/idle.sh: starts one program on the current X display and watches it the same
 * way whatever toolkit it uses, so two programs can be compared side by side.
 *
 *   idle_watch SECONDS STEADY_FROM -- program args...
 *
 * First frame: time from just before exec until the screen first shows a drawn picture (the
 * root window, black under `Xvfb -br`, holds at least FRAME_COLOURS distinct colours along
 * SAMPLE_ROWS rows across it), to the millisecond of the server's clock at which that drawing
 * was reported. The screen is looked at only when the DAMAGE extension reports drawing, so
 * watching costs the program nothing while it starts. First window mapped: time until the
 * first top-level window is mapped, before anything need be drawn in it.
 * CPU: the process's CPU-time clock (all threads, ended ones too, in nanoseconds) at
 * STEADY_FROM and at SECONDS after the start.
 * Peak memory: VmHWM just before the program is ended with SIGTERM.
 * Prints "key value" lines; values that could not be measured print as -1. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define FRAME_COLOURS 16
#define SAMPLE_ROWS 8
#define FIRST_FRAME_TIMEOUT_S 10.0

static double now_s(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int read_file(const char *path, char *buf, size_t size)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    size_t n = fread(buf, 1, size - 1, f);
    fclose(f);
    buf[n] = '\0';
    return 1;
}

/* CPU seconds of the whole process, all threads, ended ones included, in nanoseconds. */
static double cpu_seconds(pid_t pid)
{
    clockid_t clock;
    struct timespec ts;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static double peak_rss_mib(pid_t pid)
{
    char path[64], buf[4096];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    if (!read_file(path, buf, sizeof buf))
        return -1;
    const char *p = strstr(buf, "VmHWM:");
    long kb = 0;
    if (!p || sscanf(p + 6, "%ld", &kb) != 1)
        return -1;
    return kb / 1024.0;
}

/* True once the screen holds a drawn picture rather than an empty root or a blank window.
 * Eight rows across the screen are enough to tell, and reading them keeps the server free for
 * the program being watched (a whole-screen copy would hold its drawing up). */
static int screen_drawn(Display *dpy)
{
    const int scr = DefaultScreen(dpy);
    const int w = DisplayWidth(dpy, scr), h = DisplayHeight(dpy, scr);
    unsigned long seen[FRAME_COLOURS];
    int n = 0;
    for (int row = 0; row < SAMPLE_ROWS && n < FRAME_COLOURS; row++) {
        XImage *im = XGetImage(dpy, RootWindow(dpy, scr), 0, h * (2 * row + 1) / (2 * SAMPLE_ROWS),
                               w, 1, AllPlanes, ZPixmap);
        if (!im)
            return 0;
        for (int x = 0; x < w && n < FRAME_COLOURS; x++) {
            const unsigned long c = XGetPixel(im, x, 0);
            int known = 0;
            for (int i = 0; i < n && !known; i++)
                known = seen[i] == c;
            if (!known)
                seen[n++] = c;
        }
        XDestroyImage(im);
    }
    return n >= FRAME_COLOURS;
}

static void sleep_until(double t)
{
    for (;;) {
        const double left = t - now_s();
        if (left <= 0)
            return;
        struct timespec ts = {(time_t)left, (long)((left - (time_t)left) * 1e9)};
        nanosleep(&ts, NULL);
    }
}

int main(int argc, char **argv)
{
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: %s SECONDS STEADY_FROM -- program args...\n", argv[0]);
        return 2;
    }
    const double total = atof(argv[1]), steady_from = atof(argv[2]);
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "idle_watch: no X display\n");
        return 2;
    }
    int ev_base = 0, err_base = 0;
    Damage damage = 0;
    if (XDamageQueryExtension(dpy, &ev_base, &err_base))
        damage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportNonEmpty);
    /* The first top-level window mapped, the figure a window manager would show first. */
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    /* The server's clock at the start, read from the time stamp of a property change on a
     * window of our own: damage reports carry the server's time of the drawing, so the frame
     * is timed when it was drawn, not when this program got round to looking at it (each look
     * copies the whole screen and can keep later reports waiting for tens of milliseconds). */
    const Window clock_window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, clock_window, PropertyChangeMask);
    const Atom clock_atom = XInternAtom(dpy, "IDLE_WATCH_CLOCK", False);
    XChangeProperty(dpy, clock_window, clock_atom, XA_STRING, 8, PropModeReplace,
                    (const unsigned char *)"t", 1);
    XEvent stamp;
    XWindowEvent(dpy, clock_window, PropertyChangeMask, &stamp);
    const Time server_t0 = stamp.xproperty.time;

    const double t0 = now_s();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[4], argv + 4);
        _exit(127);
    }

    double first_frame_ms = -1, first_map_ms = -1;
    while (damage && first_frame_ms < 0 && now_s() - t0 < FIRST_FRAME_TIMEOUT_S) {
        struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
        if (!XPending(dpy))
            poll(&fd, 1, 100);
        while (XPending(dpy) && first_frame_ms < 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && first_map_ms < 0)
                first_map_ms = (now_s() - t0) * 1000.0;
            if (ev.type != ev_base + XDamageNotify)
                continue;
            const Time drawn = ((XDamageNotifyEvent *)&ev)->timestamp;
            XDamageSubtract(dpy, damage, None, None);
            if (screen_drawn(dpy))
                first_frame_ms = (double)(drawn - server_t0);
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            printf("ended_early 1\n");
            return 1;
        }
    }
    if (damage)
        XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);   // nothing of ours talks to the server while the program idles

    sleep_until(t0 + steady_from);
    const double cpu_mid = cpu_seconds(pid);
    sleep_until(t0 + total);
    const double cpu_end = cpu_seconds(pid);
    const double peak = peak_rss_mib(pid);
    kill(pid, SIGTERM);
    for (int i = 0; i < 300 && waitpid(pid, NULL, WNOHANG) == 0; i++)
        usleep(10000);
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }

    printf("first_window_mapped_ms %.1f\n", first_map_ms);
    printf("first_frame_ms %.1f\n", first_frame_ms);
    printf("cpu_0_%g_percent %.4f\n", total, cpu_end < 0 ? -1 : 100.0 * cpu_end / total);
    printf("cpu_%g_%g_percent %.4f\n", steady_from, total,
           cpu_mid < 0 || cpu_end < 0 ? -1 : 100.0 * (cpu_end - cpu_mid) / (total - steady_from));
    printf("peak_rss_mib %.1f\n", peak);
    return 0;
}
