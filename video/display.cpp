// SPDX-License-Identifier: MIT
// video/display.cpp -- see the header.
#include "video/display.h"

#include <algorithm>
#include <allegro.h>
#include <cstdint>
#include <cstring>

int display_factor = 1;
int canvas_w = 0, canvas_h = 0;

namespace {

// The enlarged canvas, laid out as the screen is: a rectangle is enlarged here and then goes to
// the screen in one copy, which is what the window system's driver turns into one update. (The
// library's own stretching is neither exact for whole factors nor followed by an update.)
BITMAP *zoom = nullptr;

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


}   // namespace

int window_factor(int setting, int screen_w, int screen_h, int cw, int ch)
{
    if (setting >= 1 && setting <= SCALE_MAX)
        return setting;
    if (screen_w <= 0 || screen_h <= 0 || cw <= 0 || ch <= 0)
        return 1;
    // In whole numbers: cw * f <= screen_w * 90 / 100, without rounding the share.
    auto fits = [&](int f) {
        return 100LL * cw * f <= 1LL * AUTO_FIT_PERCENT * screen_w &&
               100LL * ch * f <= 1LL * AUTO_FIT_PERCENT * screen_h;
    };
    int f = 1;
    while (f < SCALE_MAX && fits(f + 1))
        f++;
    return f;
}

int filling_factor(int screen_w, int screen_h, int cw, int ch)
{
    if (cw <= 0 || ch <= 0)
        return 1;
    return std::max(1, std::min({screen_w / cw, screen_h / ch, SCALE_MAX}));
}

bool set_display(int cw, int ch, int factor)
{
    canvas_w = cw;
    canvas_h = ch;
    display_factor = 1;
    if (factor <= 1)
        return true;
    const int zw = cw * factor, zh = ch * factor;
    if (!zoom || zoom->w < zw || zoom->h < zh || bitmap_color_depth(zoom) != get_color_depth()) {
        if (zoom)
            destroy_bitmap(zoom);
        zoom = create_bitmap(zw, zh);
        if (!zoom)
            return false;
    }
    display_factor = factor;
    return true;
}

void release_display()
{
    if (zoom)
        destroy_bitmap(zoom);
    zoom = nullptr;
    display_factor = 1;
    canvas_w = canvas_h = 0;
}

void present_area(BITMAP *canvas, int x, int y, int w, int h)
{
    if (!screen || !canvas)
        return;
    const int f = display_factor;
    if (f <= 1 || !zoom) {
        blit(canvas, screen, x, y, x, y, w, h);
        return;
    }
    // The library clips a plain copy; the enlarging loops must be given only canvas pixels.
    const int x2 = std::min(x + w, canvas_w > 0 ? std::min(canvas_w, canvas->w) : canvas->w);
    const int y2 = std::min(y + h, canvas_h > 0 ? std::min(canvas_h, canvas->h) : canvas->h);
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
    blit(zoom, screen, x * f, y * f, x * f, y * f, w * f, h * f);
}

int canvas_coord(int window_coord) { return window_coord / display_factor; }

int canvas_mouse_x() { return canvas_coord(mouse_x); }

int canvas_mouse_y() { return canvas_coord(mouse_y); }

void place_mouse(int x, int y)
{
    const int f = display_factor;
    position_mouse(x * f + f / 2, y * f + f / 2);
}
