// SPDX-License-Identifier: MIT
// video/desktop_window.cpp -- see the header.
//
// The library's window-system driver makes two windows: a top-level one that the desktop
// manages (`wm_window`) and, inside it, the one it draws into (`window`). The desktop may give
// the top-level window any size from the canvas's up; the drawing window is then sized to the
// canvas as large as fits and centred, and the top-level window's own black background is the
// border around it. The screen bitmap is larger than the mode (its virtual size): start-up
// asks for room for the whole screen's canvas, so no size the window takes changes the mode.
#include "video/desktop_window.h"

#include "video/bg_manager.h"
#include "video/config.h"
#include "video/display.h"
#include "video/event_wait.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <vector>
#include <xalleg.h>
#include <X11/Xatom.h>
#include <X11/Xlibint.h>   // XESetWireToEvent: Xlib's hook for events as they are read

namespace {

std::atomic<bool> close_requested{false};

// The last size the desktop gave the top-level window, packed as width << 32 | height; 0 once
// the loop took it. Written on the library's input thread, read by the loop.
std::atomic<unsigned long long> pending_size{0};

Size applied{0, 0};        // the window size the canvas is laid out in now
Size most_view{0, 0};      // the screen bitmap's size: no view grows beyond it
Size start_size{0, 0};     // the size the window was opened at
bool player_sized = false; // the player gave the window a size of their own this run
bool full_on = false;
Size before_full{0, 0};    // the window's size before full screen (without a window manager)
long normal_event_mask = 0;  // the top-level window's input mask as the library set it

// Pointer input that reaches the top-level window only over the black border around the
// canvas; its coordinates would be the border's, not the canvas's, so it is not asked for then.
constexpr long BORDER_POINTER_MASK =
    EnterWindowMask | LeaveWindowMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

bool have_window()
{
    return _xwin.display && _xwin.wm_window != None && _xwin.window != None && gfx_driver &&
           gfx_driver->windowed;
}

Atom atom(const char *name) { return XInternAtom(_xwin.display, name, False); }

void set_class_hint()
{
    snprintf(_xwin.application_name, sizeof _xwin.application_name, "%s", WINDOW_CLASS_NAME);
    snprintf(_xwin.application_class, sizeof _xwin.application_class, "%s", WINDOW_CLASS);
    XClassHint hint;
    hint.res_name = _xwin.application_name;
    hint.res_class = _xwin.application_class;
    XSetClassHint(_xwin.display, _xwin.wm_window, &hint);
}

// The desktop standard pairs _NET_WM_PID with the machine the process runs on: a pid alone
// names no process on a remote display.
void set_client_machine()
{
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0 || !host[0])
        return;
    char *list[1] = {host};
    XTextProperty text;
    if (!XStringListToTextProperty(list, 1, &text))
        return;
    XSetWMClientMachine(_xwin.display, _xwin.wm_window, &text);
    XFree(text.value);
}

// The window manager may shrink the window to the canvas's own size, never below it; the
// library's hints fixed it at the mode's size.
void set_smallest_size()
{
    XSizeHints *hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = PMinSize;
    hints->min_width = canvas_w;
    hints->min_height = canvas_h;
    XSetWMNormalHints(_xwin.display, _xwin.wm_window, hints);
    XFree(hints);
}

// A message to the window manager about the window's _NET_WM_STATE: add (1) or remove (0) one
// or two states. Without a manager nobody answers.
void ask_state(bool on, const char *state, const char *second = nullptr)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = _xwin.wm_window;
    e.xclient.message_type = atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = (long)atom(state);
    e.xclient.data.l[2] = second ? (long)atom(second) : 0;
    e.xclient.data.l[3] = 1;   // asked by an ordinary application
    XSendEvent(_xwin.display, DefaultRootWindow(_xwin.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

struct WindowState {
    bool maximised, full;
};

// What the window manager says the window is now (XLOCK held).
WindowState window_state()
{
    WindowState s{false, false};
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(_xwin.display, _xwin.wm_window, atom("_NET_WM_STATE"), 0, 64, False,
                           XA_ATOM, &type, &format, &n, &after, &data) == Success &&
        data && format == 32) {
        const Atom vert = atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                   horz = atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                   full = atom("_NET_WM_STATE_FULLSCREEN");
        bool v = false, h = false;
        const Atom *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < n; i++) {
            v |= atoms[i] == vert;
            h |= atoms[i] == horz;
            s.full |= atoms[i] == full;
        }
        s.maximised = v && h;
    }
    if (data)
        XFree(data);
    return s;
}

// A window manager that follows the desktop standard says so on the root window.
bool window_manager_present()
{
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    const bool found =
        XGetWindowProperty(_xwin.display, DefaultRootWindow(_xwin.display),
                           atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                           &format, &n, &after, &data) == Success &&
        data && n == 1;
    if (data)
        XFree(data);
    return found;
}

// The driver's event handler has no case for the top-level window's ConfigureNotify and drops
// it; taking such events out of the queue before it runs still loses those that arrive while
// it reads. So the size is noted as Xlib turns each event off the wire into an XEvent, on
// whichever thread reads the connection (with the display locked), and the event then goes on
// to whoever takes it. A drag sends one per pointer step: only the last size is kept, and the
// loop lays the canvas out once for however many came.
using WireToEvent = Bool (*)(Display *, XEvent *, xEvent *);
WireToEvent xlib_configure_event = nullptr;   // Xlib's own conversion, which ours wraps
std::atomic<Window> watched_window{None};

Bool note_configure_event(Display *d, XEvent *re, xEvent *event)
{
    const Bool result = xlib_configure_event(d, re, event);
    if (result && re->type == ConfigureNotify && re->xconfigure.window == watched_window &&
        re->xconfigure.window != None) {
        pending_size = (unsigned long long)(unsigned)re->xconfigure.width << 32 |
                       (unsigned)re->xconfigure.height;
        wake_main_loop();
    }
    return result;
}

void watch_window_size(Display *d, Window w)
{
    watched_window = w;
    if (!xlib_configure_event)
        xlib_configure_event = XESetWireToEvent(d, ConfigureNotify, note_configure_event);
}

// The canvas laid out as large as fits in a top-level window of `window` pixels, centred, and
// shown whole.
void lay_out(Size window, BITMAP *canvas)
{
    const Size view = view_in_window(window, most_view);
    XLOCK();
    Display *d = _xwin.display;
    // The driver sends only what lies within screen_width x screen_height, and warps the
    // mouse only within window_width x window_height: both are the view's now.
    _xwin.screen_width = _xwin.window_width = view.w;
    _xwin.screen_height = _xwin.window_height = view.h;
    XMoveResizeWindow(d, _xwin.window, (window.w - view.w) / 2, (window.h - view.h) / 2,
                      (unsigned)view.w, (unsigned)view.h);
    XSelectInput(d, _xwin.wm_window,
                 view == window ? normal_event_mask : normal_event_mask & ~BORDER_POINTER_MASK);
    XFlush(d);
    XUNLOCK();
    applied = window;
    // The mouse now lives in a window of another size; its position is taken again from the
    // next motion.
    if (!set_display(canvas_w, canvas_h, view.w, view.h))
        set_display(canvas_w, canvas_h, canvas_w, canvas_h);
    set_mouse_range(0, 0, view_w - 1, view_h - 1);
    if (canvas)
        present_area(canvas, 0, 0, canvas_w, canvas_h);
    bg_manager_kick();   // the background thread sends the picture; it sleeps otherwise
}

// The size the player gave the window, and whether it is maximised, kept for the next start.
// A size the game set itself is no choice of the player's, nor is full screen.
void note_player_size(Size window)
{
    XLOCK();
    const WindowState s = window_state();
    XUNLOCK();
    if (s.full || full_on)
        return;
    if (s.maximised != (window_maximised == 1)) {
        window_maximised = s.maximised ? 1 : 0;
        set_config_int("tresselin", "maximised", window_maximised);
    }
    if (s.maximised || (window == start_size && !player_sized))
        return;
    player_sized = true;
    if (window.w != window_w || window.h != window_h) {
        window_w = window.w;
        window_h = window.h;
        set_config_int("tresselin", "window_w", window_w);
        set_config_int("tresselin", "window_h", window_h);
    }
}

}   // namespace

Size usable_screen_area()
{
    Display *d = _xwin.display;
    if (!d)
        return {0, 0};
    XLOCK();
    const Window root = DefaultRootWindow(d);
    Size area{DisplayWidth(d, _xwin.screen), DisplayHeight(d, _xwin.screen)};
    // _NET_WORKAREA holds x, y, width, height for each desktop: the current one's counts.
    long desk = 0;
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, root, atom("_NET_CURRENT_DESKTOP"), 0, 1, False, XA_CARDINAL,
                           &type, &format, &n, &after, &data) == Success &&
        data && n == 1 && format == 32)
        desk = *reinterpret_cast<const long *>(data);
    if (data)
        XFree(data);
    data = nullptr;
    if (XGetWindowProperty(d, root, atom("_NET_WORKAREA"), 0, 4096, False, XA_CARDINAL, &type,
                           &format, &n, &after, &data) == Success &&
        data && format == 32 && n >= 4) {
        const long *v = reinterpret_cast<const long *>(data);
        const unsigned long at = desk >= 0 && (unsigned long)(desk + 1) * 4 <= n ? desk * 4 : 0;
        if (v[at + 2] > 0 && v[at + 3] > 0)
            area = {(int)std::min<long>(v[at + 2], area.w), (int)std::min<long>(v[at + 3], area.h)};
    }
    if (data)
        XFree(data);
    XUNLOCK();
    return area;
}

void name_desktop_window()
{
    if (!_xwin.display || _xwin.wm_window == None)
        return;
    XLOCK();
    set_class_hint();
    XUNLOCK();
}

void dress_desktop_window(Size most, Size start, bool maximise)
{
    set_close_button_callback(note_close_request);
    if (!_xwin.display || _xwin.wm_window == None)
        return;
    set_window_title(WINDOW_TITLE);
    XLOCK();
    set_class_hint();
    const unsigned long pid = (unsigned long)getpid();
    XChangeProperty(_xwin.display, _xwin.wm_window, atom("_NET_WM_PID"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
    set_client_machine();
    XWindowAttributes a;
    Size window = start;
    if (XGetWindowAttributes(_xwin.display, _xwin.wm_window, &a)) {
        normal_event_mask = a.your_event_mask;
        window = {a.width, a.height};
    }
    const bool resizable = have_window() && canvas_w > 0;
    if (resizable) {
        set_smallest_size();
        pending_size = 0;
        watch_window_size(_xwin.display, _xwin.wm_window);
    }
    XUNLOCK();
    full_on = false;
    player_sized = false;
    most_view = most;
    start_size = start;
    applied = {0, 0};
    if (!resizable)
        return;
    lay_out(window, nullptr);
    if (maximise) {
        XLOCK();
        ask_state(true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
        XFlush(_xwin.display);
        XUNLOCK();
    }
}

void show_window_icon(BITMAP *const *pictures, int count)
{
    if (!_xwin.display || _xwin.wm_window == None)
        return;
    // CARDINAL data is handed to Xlib as longs whatever their width: w, h, then w x h ARGB.
    std::vector<unsigned long> data;
    for (int i = 0; i < count; i++) {
        BITMAP *b = pictures[i];
        if (!b)
            continue;
        const int depth = bitmap_color_depth(b), mask = bitmap_mask_color(b);
        data.push_back((unsigned long)b->w);
        data.push_back((unsigned long)b->h);
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) {
                const int c = getpixel(b, x, y);
                data.push_back(c == mask ? 0ul
                                         : 0xff000000ul |
                                               ((unsigned long)getr_depth(depth, c) << 16) |
                                               ((unsigned long)getg_depth(depth, c) << 8) |
                                               (unsigned long)getb_depth(depth, c));
            }
    }
    if (data.empty())
        return;
    XLOCK();
    XChangeProperty(_xwin.display, _xwin.wm_window, atom("_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char *>(data.data()),
                    (int)data.size());
    XFlush(_xwin.display);
    XUNLOCK();
}

void serve_window_size(BITMAP *canvas)
{
    const unsigned long long p = pending_size.exchange(0);
    if (!p || !full_screen_available())
        return;
    const Size window{(int)(p >> 32), (int)(p & 0xffffffffu)};
    if (window.w <= 0 || window.h <= 0)
        return;
    // The window manager also tells of moves, and repeats sizes.
    if (window != applied)
        lay_out(window, canvas);
    note_player_size(window);
}

void note_close_request()
{
    close_requested = true;
    wake_main_loop();
}

bool take_close_request() { return close_requested.exchange(false); }

bool full_screen_available() { return have_window() && canvas_w > 0; }

bool full_screen_on() { return full_on; }

void toggle_full_screen(BITMAP *canvas)
{
    if (!full_screen_available())
        return;
    XLOCK();
    Display *d = _xwin.display;
    const bool managed = window_manager_present();
    // The window manager may have ended full screen by a key of its own.
    if (managed)
        full_on = window_state().full;
    const Size whole{DisplayWidth(d, _xwin.screen), DisplayHeight(d, _xwin.screen)};
    Size now = applied;
    ask_state(!full_on, "_NET_WM_STATE_FULLSCREEN");
    if (!managed) {
        // Nobody answers: the window is sized by hand, and its ConfigureNotify, when it comes,
        // finds the canvas already laid out.
        if (!full_on) {
            before_full = applied;
            XMoveResizeWindow(d, _xwin.wm_window, 0, 0, (unsigned)whole.w, (unsigned)whole.h);
            now = whole;
        } else {
            XResizeWindow(d, _xwin.wm_window, (unsigned)before_full.w, (unsigned)before_full.h);
            now = before_full;
        }
    }
    XFlush(d);
    XUNLOCK();
    full_on = !full_on;
    // With a window manager, the size it gives comes as a ConfigureNotify (serve_window_size),
    // and it gives back the size before, maximised or not.
    if (!managed)
        lay_out(now, canvas);
}
