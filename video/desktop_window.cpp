// SPDX-License-Identifier: MIT
// video/desktop_window.cpp -- see the header.
//
// The library's window-system driver makes two windows: a top-level one that the desktop
// manages (`wm_window`) and, inside it, the one it draws into (`window`), whose size is the
// mode's. The screen bitmap may be larger than the mode (its virtual size): start-up asks for
// room for the full-screen factor, so switching changes no mode and loses no picture. Full
// screen makes the top-level window cover the screen on black and centres the drawing window
// in it at the larger factor.
#include "video/desktop_window.h"

#include "video/bg_manager.h"
#include "video/display.h"
#include "video/event_wait.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <vector>
#include <xalleg.h>
#include <X11/Xatom.h>

namespace {

std::atomic<bool> close_requested{false};

bool full_on = false;
int windowed_factor = 1;     // the factor to go back to when full screen ends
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

void set_icon()
{
    // CARDINAL data is handed to Xlib as longs whatever their width: w, h, then w x h ARGB.
    std::vector<unsigned long> data;
    for (int size : WINDOW_ICON_SIZES) {
        BITMAP *b = create_bitmap_ex(32, size, size);
        if (!b)
            continue;
        paint_window_icon(b, size);
        data.push_back((unsigned long)size);
        data.push_back((unsigned long)size);
        const int mask = bitmap_mask_color(b);
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                const int c = getpixel(b, x, y);
                data.push_back(c == mask ? 0ul
                                         : 0xff000000ul | ((unsigned long)getr32(c) << 16) |
                                               ((unsigned long)getg32(c) << 8) |
                                               (unsigned long)getb32(c));
            }
        destroy_bitmap(b);
    }
    if (!data.empty())
        XChangeProperty(_xwin.display, _xwin.wm_window, atom("_NET_WM_ICON"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char *>(data.data()),
                        (int)data.size());
}

void set_fixed_size(int w, int h)
{
    XSizeHints *hints = XAllocSizeHints();
    if (!hints)
        return;
    if (w > 0) {
        hints->flags = PMinSize | PMaxSize | PBaseSize;
        hints->min_width = hints->max_width = hints->base_width = w;
        hints->min_height = hints->max_height = hints->base_height = h;
    }
    XSetWMNormalHints(_xwin.display, _xwin.wm_window, hints);
    XFree(hints);
}

// The desktop's full-screen state, asked of the window manager through _NET_WM_STATE; without
// a manager nobody answers and the window is sized by hand below.
void ask_full_screen_state(bool on)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = _xwin.wm_window;
    e.xclient.message_type = atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;   // add / remove
    e.xclient.data.l[1] = (long)atom("_NET_WM_STATE_FULLSCREEN");
    e.xclient.data.l[3] = 1;            // asked by an ordinary application
    XSendEvent(_xwin.display, DefaultRootWindow(_xwin.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// The drawing window and the driver's idea of the screen at factor f, placed at (x, y) inside
// the top-level window. The screen bitmap keeps its (virtual) size; the driver copies to the
// window only what lies within screen_width x screen_height.
void size_drawing_window(int f, int x, int y)
{
    const int w = canvas_w * f, h = canvas_h * f;
    _xwin.screen_width = _xwin.window_width = w;
    _xwin.screen_height = _xwin.window_height = h;
    XMoveResizeWindow(_xwin.display, _xwin.window, x, y, (unsigned)w, (unsigned)h);
}

}   // namespace

void name_desktop_window()
{
    if (!_xwin.display || _xwin.wm_window == None)
        return;
    XLOCK();
    set_class_hint();
    XUNLOCK();
}

void dress_desktop_window()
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
    set_icon();
    XWindowAttributes a;
    if (XGetWindowAttributes(_xwin.display, _xwin.wm_window, &a))
        normal_event_mask = a.your_event_mask;
    // The mode is the window's own size, however large its screen bitmap was made.
    if (have_window() && canvas_w > 0) {
        size_drawing_window(display_factor, 0, 0);
        XResizeWindow(_xwin.display, _xwin.wm_window, (unsigned)(canvas_w * display_factor),
                      (unsigned)(canvas_h * display_factor));
        set_fixed_size(canvas_w * display_factor, canvas_h * display_factor);
    }
    XFlush(_xwin.display);
    XUNLOCK();
    full_on = false;
    windowed_factor = display_factor;
}

void paint_window_icon(BITMAP *bmp, int size)
{
    const int mask = bitmap_mask_color(bmp);
    const int white = makecol32(255, 255, 255), ink = makecol32(20, 20, 30),
              red = makecol32(200, 20, 30), shade = makecol32(200, 200, 210);
    clear_to_color(bmp, mask);
    // Two cards, the back one set off up and left, as a hand of cards is held; a heart on the
    // front one. Everything is laid out in sixty-fourths of the size.
    auto u = [size](int v) { return v * size / 64; };
    const int edge = size >= 32 ? 2 : 1;
    auto card = [&](int x1, int y1, int x2, int y2, int face) {
        rectfill(bmp, x1, y1, x2, y2, ink);
        rectfill(bmp, x1 + edge, y1 + edge, x2 - edge, y2 - edge, face);
        // Rounded corners: the outermost pixel of each is the table.
        putpixel(bmp, x1, y1, mask);
        putpixel(bmp, x2, y1, mask);
        putpixel(bmp, x1, y2, mask);
        putpixel(bmp, x2, y2, mask);
    };
    card(u(4), u(2), u(40), u(50), shade);
    card(u(22), u(12), u(60), u(62), white);
    // The heart: two round lobes over a point.
    const int cx = u(41), top = u(28), r = std::max(1, u(7));
    circlefill(bmp, cx - r, top, r, red);
    circlefill(bmp, cx + r, top, r, red);
    triangle(bmp, cx - 2 * r, top + 1, cx + 2 * r, top + 1, cx, top + 3 * r, red);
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
    const int sw = DisplayWidth(d, _xwin.screen), sh = DisplayHeight(d, _xwin.screen);
    // Never beyond the screen bitmap start-up made.
    const int room = std::min(VIRTUAL_W / canvas_w, VIRTUAL_H / canvas_h);
    int f;
    if (!full_on) {
        f = std::max(1, std::min(filling_factor(sw, sh, canvas_w, canvas_h), room));
        set_fixed_size(0, 0);
        ask_full_screen_state(true);
        XMoveResizeWindow(d, _xwin.wm_window, 0, 0, (unsigned)sw, (unsigned)sh);
        XSelectInput(d, _xwin.wm_window, normal_event_mask & ~BORDER_POINTER_MASK);
        size_drawing_window(f, (sw - canvas_w * f) / 2, (sh - canvas_h * f) / 2);
    } else {
        f = windowed_factor;
        ask_full_screen_state(false);
        const int w = canvas_w * f, h = canvas_h * f;
        XResizeWindow(d, _xwin.wm_window, (unsigned)w, (unsigned)h);
        set_fixed_size(w, h);
        XSelectInput(d, _xwin.wm_window, normal_event_mask);
        size_drawing_window(f, 0, 0);
    }
    XFlush(d);
    XUNLOCK();
    full_on = !full_on;
    // The mouse now lives in a window of another size; its position is taken again from the
    // next motion.
    set_mouse_range(0, 0, canvas_w * f - 1, canvas_h * f - 1);
    if (!set_display(canvas_w, canvas_h, f))
        set_display(canvas_w, canvas_h, 1);
    present_area(canvas, 0, 0, canvas_w, canvas_h);
    bg_manager_kick();   // the background thread sends the picture; it sleeps otherwise
}
