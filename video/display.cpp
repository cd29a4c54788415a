// SPDX-License-Identifier: MIT
// video/display.cpp -- see the header.
#include "video/display.h"

#include <algorithm>
#include <allegro.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <pixman.h>

// The window-system driver's copy of a screen rectangle to the window: the library exports it
// without declaring it. Writing the screen bitmap's memory does not reach the window by itself.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

int canvas_w = 0, canvas_h = 0;
int view_w = 0, view_h = 0;
int display_factor = 1;

namespace {

// Where the enlarged canvas is written. The screen bitmap itself when its memory can be
// written straight (a memory bitmap, or the window-system driver's image, which is then sent
// with _xwin_update_screen); otherwise a bitmap of the view's size laid out as the screen is,
// copied to the screen with the library's blit. At 3840x2160 a second screen-sized bitmap
// would cost another 25 MB.
BITMAP *zoom = nullptr;
bool zoom_owned = false;    // zoom was made here (not the screen)
bool direct = false;        // zoom is the screen bitmap itself
bool send_to_x = false;     // direct writes go to the window with _xwin_update_screen

// pixman's views of the canvas and of the target, made again whenever either changes.
pixman_image_t *src_image = nullptr;
pixman_image_t *dst_image = nullptr;
BITMAP *src_bitmap = nullptr;   // the canvas src_image shows

struct Pixel24 {
    uint8_t byte[3];
};

// Each source pixel becomes an f x f block: the first row of a block row is built pixel by
// pixel, the other f - 1 are copies of it.
template <typename Pixel>
void magnify(BITMAP *src, BITMAP *dst, int x, int y, int w, int h, int f)
{
    const size_t row_bytes = sizeof(Pixel) * static_cast<size_t>(w) * f;
    for (int r = y; r < y + h; r++) {
        const Pixel *s = reinterpret_cast<const Pixel *>(src->line[r]) + x;
        Pixel *first = reinterpret_cast<Pixel *>(dst->line[r * f]) + x * f;
        Pixel *d = first;
        for (int i = 0; i < w; i++)
            for (int k = 0; k < f; k++)
                *d++ = s[i];
        for (int k = 1; k < f; k++)
            memcpy(reinterpret_cast<Pixel *>(dst->line[r * f + k]) + x * f, first, row_bytes);
    }
}

// pixman's name for the library's pixel layout at a depth, 0 when it has none (8 bits: a
// palette, whose blends would only snap back to its entries).
pixman_format_code_t pixel_format(int depth)
{
    // depth, where red, green and blue sit in the library's pixel, pixman's name for it
    struct Layout {
        int depth, r, g, b;
        pixman_format_code_t format;
    };
    static const Layout layouts[] = {
        {32, 16, 8, 0, PIXMAN_x8r8g8b8}, {32, 0, 8, 16, PIXMAN_x8b8g8r8},
        {24, 16, 8, 0, PIXMAN_r8g8b8},   {24, 0, 8, 16, PIXMAN_b8g8r8},
        {16, 11, 5, 0, PIXMAN_r5g6b5},   {16, 0, 5, 11, PIXMAN_b5g6r5},
        {15, 10, 5, 0, PIXMAN_x1r5g5b5}, {15, 0, 5, 10, PIXMAN_x1b5g5r5},
    };
    int r = -1, g = -1, b = -1;
    switch (depth) {
    case 32: r = _rgb_r_shift_32; g = _rgb_g_shift_32; b = _rgb_b_shift_32; break;
    case 24: r = _rgb_r_shift_24; g = _rgb_g_shift_24; b = _rgb_b_shift_24; break;
    case 16: r = _rgb_r_shift_16; g = _rgb_g_shift_16; b = _rgb_b_shift_16; break;
    case 15: r = _rgb_r_shift_15; g = _rgb_g_shift_15; b = _rgb_b_shift_15; break;
    default: break;
    }
    for (const Layout &l : layouts)
        if (l.depth == depth && l.r == r && l.g == g && l.b == b)
            return l.format;
    return static_cast<pixman_format_code_t>(0);
}

// The bitmap's rows as one block with one stride, as pixman takes them; 0 when they are not.
int whole_stride(BITMAP *b)
{
    if (!b || b->h < 1 || !is_linear_bitmap(b))
        return 0;
    const ptrdiff_t stride = b->h > 1 ? b->line[1] - b->line[0] : b->w * 4;
    if (stride <= 0 || stride % 4 != 0 || b->line[b->h - 1] - b->line[0] != stride * (b->h - 1))
        return 0;
    return static_cast<int>(stride);
}

pixman_image_t *image_of(BITMAP *b, int w, int h)
{
    const pixman_format_code_t format = pixel_format(bitmap_color_depth(b));
    const int stride = whole_stride(b);
    if (!format || !stride || w > b->w || h > b->h)
        return nullptr;   // pixman writes wherever bits and stride say
    return pixman_image_create_bits(format, w, h, reinterpret_cast<uint32_t *>(b->line[0]),
                                    stride);
}

void drop_images()
{
    if (src_image)
        pixman_image_unref(src_image);
    if (dst_image)
        pixman_image_unref(dst_image);
    src_image = dst_image = nullptr;
    src_bitmap = nullptr;
}

bool ready_images(BITMAP *canvas)
{
    if (src_image && src_bitmap == canvas)
        return dst_image != nullptr;
    if (src_image)
        pixman_image_unref(src_image);
    src_image = image_of(canvas, canvas_w, canvas_h);
    src_bitmap = canvas;
    if (!src_image)
        return false;
    // Destination pixel centres map to canvas positions; outside the canvas the edge pixels
    // repeat, or the outer rows would blend with transparent black.
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed((double)canvas_w / view_w),
                                pixman_double_to_fixed((double)canvas_h / view_h));
    pixman_image_set_transform(src_image, &t);
    pixman_image_set_filter(src_image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src_image, PIXMAN_REPEAT_PAD);
    if (!dst_image)
        dst_image = image_of(zoom, view_w, view_h);
    return dst_image != nullptr;
}

void free_zoom()
{
    if (zoom && zoom_owned)
        destroy_bitmap(zoom);
    zoom = nullptr;
    zoom_owned = false;
}

bool x_screen()
{
    return gfx_driver && (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN);
}

// Sends a rectangle of zoom (screen pixels) to the window.
void show_zoom(int x, int y, int w, int h)
{
    if (!direct)
        blit(zoom, screen, x, y, x, y, w, h);
    else if (send_to_x)
        _xwin_update_screen(x, y, w, h);
}

}   // namespace

Size fit_canvas(Size room, int cw, int ch, bool whole_only)
{
    if (cw <= 0 || ch <= 0)
        return {0, 0};
    // Steps of cw/g by ch/g keep view_w / cw == view_h / ch exactly.
    const int g = std::gcd(cw, ch);
    const int sw = whole_only ? cw : cw / g, sh = whole_only ? ch : ch / g;
    const int n = std::min(std::max(room.w, 0) / sw, std::max(room.h, 0) / sh);
    const int least = whole_only ? 1 : g;
    return {std::max(n, least) * sw, std::max(n, least) * sh};
}

StartSize window_start_size(double setting, Size remembered, Size usable, int cw, int ch)
{
    if (usable.w <= 0 || usable.h <= 0)
        usable = {cw, ch};
    if (remembered.w >= cw && remembered.h >= ch)
        return {{std::min(remembered.w, std::max(usable.w, cw)),
                 std::min(remembered.h, std::max(usable.h, ch))},
                false};
    // In whole numbers: the share of the usable area, rounded down.
    const Size share{static_cast<int>(1LL * usable.w * AUTO_FIT_PERCENT / 100),
                     static_cast<int>(1LL * usable.h * AUTO_FIT_PERCENT / 100)};
    const Size automatic = fit_canvas(share, cw, ch);
    if (!(setting >= 1))   // SCALE_AUTO, and anything that is no factor
        return {automatic, false};
    const int g = std::gcd(cw, ch);
    // The factor in whole steps; the small allowance keeps 1.62 from becoming 1.615.
    const int n = std::max(g, static_cast<int>(std::floor(setting * g + 1e-6)));
    const Size asked{n * (cw / g), n * (ch / g)};
    if (asked.w <= usable.w && asked.h <= usable.h)
        return {asked, false};
    return {automatic, true};
}

bool smooth_scaling() { return pixel_format(get_color_depth()) != 0; }

Size view_in_window(Size window, Size most)
{
    const Size room{std::min(window.w, most.w > 0 ? most.w : window.w),
                    std::min(window.h, most.h > 0 ? most.h : window.h)};
    return fit_canvas(room, canvas_w, canvas_h, !smooth_scaling());
}

bool set_display(int cw, int ch, int vw, int vh)
{
    drop_images();
    canvas_w = cw;
    canvas_h = ch;
    view_w = cw;
    view_h = ch;
    display_factor = 1;
    if (vw <= cw || vh <= ch || !screen)
        return vw <= cw && vh <= ch;
    const int depth = get_color_depth();
    // At 8 bits the window driver converts a palette on its way out; the library's own copy
    // does that, so the enlarged picture goes through a bitmap of its own.
    direct = whole_stride(screen) && bitmap_color_depth(screen) == depth && screen->w >= vw &&
             screen->h >= vh && (is_memory_bitmap(screen) || (x_screen() && depth != 8));
    send_to_x = direct && !is_memory_bitmap(screen);
    if (direct) {
        free_zoom();
        zoom = screen;
    } else if (!zoom_owned || zoom->w < vw || zoom->h < vh || bitmap_color_depth(zoom) != depth) {
        free_zoom();
        zoom = create_bitmap(vw, vh);
        zoom_owned = zoom != nullptr;
        if (!zoom)
            return false;
    }
    view_w = vw;
    view_h = vh;
    display_factor = vw % cw == 0 && vw / cw * ch == vh ? vw / cw : 0;
    return true;
}

void release_display()
{
    drop_images();
    free_zoom();
    direct = send_to_x = false;
    display_factor = 1;
    canvas_w = canvas_h = 0;
    view_w = view_h = 0;
}

void present_area(BITMAP *canvas, int x, int y, int w, int h)
{
    if (!screen || !canvas)
        return;
    if (view_w <= canvas_w || !zoom) {
        blit(canvas, screen, x, y, x, y, w, h);
        return;
    }
    // The library clips a plain copy; the enlarging loops must be given only canvas pixels.
    const int x2 = std::min(x + w, std::min(canvas_w, canvas->w));
    const int y2 = std::min(y + h, std::min(canvas_h, canvas->h));
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= x2 || y >= y2)
        return;
    w = x2 - x;
    h = y2 - y;
    if (bitmap_color_depth(canvas) != bitmap_color_depth(zoom)) {
        // Not made for this canvas: the library's copy converts, at the canvas's own size.
        blit(canvas, screen, x, y, x, y, w, h);
        return;
    }
    const int f = display_factor;
    if (f == 0) {
        if (!ready_images(canvas))
            return;
        // A bilinear screen pixel reads the canvas pixels on either side of its middle: the
        // rectangle grows by one canvas pixel each way before it is mapped, or its edges keep
        // blends of what was there before.
        const int sx0 = std::max(0, x - 1), sy0 = std::max(0, y - 1);
        const int sx1 = std::min(canvas_w, x2 + 1), sy1 = std::min(canvas_h, y2 + 1);
        const int X0 = static_cast<int>(1LL * sx0 * view_w / canvas_w);
        const int Y0 = static_cast<int>(1LL * sy0 * view_h / canvas_h);
        const int X1 = static_cast<int>((1LL * sx1 * view_w + canvas_w - 1) / canvas_w);
        const int Y1 = static_cast<int>((1LL * sy1 * view_h + canvas_h - 1) / canvas_h);
        pixman_image_composite32(PIXMAN_OP_SRC, src_image, nullptr, dst_image, X0, Y0, 0, 0, X0,
                                 Y0, X1 - X0, Y1 - Y0);
        show_zoom(X0, Y0, X1 - X0, Y1 - Y0);
        return;
    }
    switch (bitmap_color_depth(canvas)) {
    case 8:
        magnify<uint8_t>(canvas, zoom, x, y, w, h, f);
        break;
    case 15:
    case 16:
        magnify<uint16_t>(canvas, zoom, x, y, w, h, f);
        break;
    case 24:
        magnify<Pixel24>(canvas, zoom, x, y, w, h, f);
        break;
    default:
        magnify<uint32_t>(canvas, zoom, x, y, w, h, f);
        break;
    }
    show_zoom(x * f, y * f, w * f, h * f);
}

int canvas_x(int screen_x)
{
    if (view_w <= canvas_w || canvas_w <= 0)
        return screen_x;
    const long long c = (2LL * screen_x + 1) * canvas_w / (2LL * view_w);
    return static_cast<int>(std::clamp<long long>(c, 0, canvas_w - 1));
}

int canvas_y(int screen_y)
{
    if (view_h <= canvas_h || canvas_h <= 0)
        return screen_y;
    const long long c = (2LL * screen_y + 1) * canvas_h / (2LL * view_h);
    return static_cast<int>(std::clamp<long long>(c, 0, canvas_h - 1));
}

int screen_x_of(int c)
{
    if (view_w <= canvas_w || canvas_w <= 0)
        return c;
    return static_cast<int>((2LL * c + 1) * view_w / (2LL * canvas_w));
}

int screen_y_of(int c)
{
    if (view_h <= canvas_h || canvas_h <= 0)
        return c;
    return static_cast<int>((2LL * c + 1) * view_h / (2LL * canvas_h));
}

int canvas_mouse_x() { return canvas_x(mouse_x); }

int canvas_mouse_y() { return canvas_y(mouse_y); }

void place_mouse(int x, int y) { position_mouse(screen_x_of(x), screen_y_of(y)); }
