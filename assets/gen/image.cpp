// SPDX-License-Identifier: MIT
// assets/gen/image.cpp -- painting primitives and the writers that hand pictures to `dat`, to
// the table folder and to the desktop.
#include "image.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint8_t clamp8(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}   // namespace

// Interpolates each channel on its own; t outside 0..1 overshoots, and clamp8 catches the
// overflow. For example, a.r = 0, b.r = 200 and t = 0.25 give 50.
Rgb mix(Rgb a, Rgb b, double t)
{
    return Rgb{clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
               clamp8(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, double f)
{
    // At or below 1 each channel is scaled, so 0.5 turns (200, 100, 0) into (100, 50, 0). Above 1
    // it mixes towards white by f - 1, capped at 1, so 1.5 is halfway and 2 or more is pure white.
    if (f <= 1.0)
        return Rgb{clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f)};
    return mix(c, WHITE, std::min(1.0, f - 1.0));
}

// Rows are stored top to bottom at index y * w + x. The size is computed in size_t so a large w *
// h does not overflow int.
Image::Image(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Image::blend(int x, int y, Rgb c, double alpha)
{
    // Pixels off the canvas and zero coverage are skipped, and full coverage writes the exact
    // colour with no rounding through mix.
    if (!inside(x, y) || alpha <= 0.0)
        return;
    if (alpha >= 1.0) {
        set(x, y, c);
        return;
    }
    set(x, y, mix(get(x, y), c, alpha));
}

void Image::fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }

void Image::rect_fill(int x1, int y1, int x2, int y2, Rgb c)
{
    // Swapping lets callers give the corners in any order; set clips whatever falls off the
    // canvas.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            set(x, y, c);
}

void Image::rect(int x1, int y1, int x2, int y2, Rgb c)
{
    // The four lines share their corner pixels, which are simply painted twice.
    hline(x1, x2, y1, c);
    hline(x1, x2, y2, c);
    vline(x1, y1, y2, c);
    vline(x2, y1, y2, c);
}

void Image::hline(int x1, int x2, int y, Rgb c) { rect_fill(x1, y, x2, y, c); }

void Image::vline(int x, int y1, int y2, Rgb c) { rect_fill(x, y1, x, y2, c); }

void Image::line(int x1, int y1, int x2, int y2, Rgb c)
{
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // dy is kept negative so that one error term serves both steep and shallow lines, and both
    // branches may fire in one step to move diagonally. For example, (0,0) to (3,1) gives the
    // points (0,0), (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        set(x1, y1, c);
        if (x1 == x2 && y1 == y2)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Image::fill_shape(const Shape &s, Rgb c, int x1, int y1, int x2, int y2, bool aa, int n)
{
    // The box is clipped to the canvas first, so the shape is never sampled outside it.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w_ - 1);
    y2 = std::min(y2, h_ - 1);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (!aa) {
                if (s(x + 0.5, y + 0.5))
                    set(x, y, c);
                continue;
            }
            // With aa, the shape is sampled at the centres of an n x n grid of sub-cells; the
            // default n = 4 gives 16 samples.
            int hits = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (s(x + (i + 0.5) / n, y + (j + 0.5) / n))
                        ++hits;
            // A sliver of coverage would only add a faint halo; pure interiors keep the exact colour.
            double a = static_cast<double>(hits) / (n * n);
            // With n = 4, 2 hits (0.125) are dropped and 3 hits (0.1875) are blended; 16 hits give
            // alpha 1, which blend writes unmixed.
            if (a >= 0.15)
                blend(x, y, c, a);
        }
    }
}

void Image::vgradient(int x1, int y1, int x2, int y2, Rgb top, Rgb bottom)
{
    for (int y = y1; y <= y2; ++y) {
        // A single row gets the top colour, which avoids a division by zero. If y2 < y1, nothing
        // is painted.
        double t = y2 == y1 ? 0.0 : static_cast<double>(y - y1) / (y2 - y1);
        hline(x1, x2, y, mix(top, bottom, t));
    }
}

void Image::paste(const Image &src, int sx, int sy, int dx, int dy, int w, int h, bool rotate180)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Turned round, x = 0 reads sx + w - 1. Source pixels outside src leave the
            // destination unchanged.
            int rx = rotate180 ? sx + w - 1 - x : sx + x;
            int ry = rotate180 ? sy + h - 1 - y : sy + y;
            if (src.inside(rx, ry))
                set(dx + x, dy + y, src.get(rx, ry));
        }
}

void Image::paste_masked(const Image &src, int dx, int dy, Rgb key)
{
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x)
            if (src.get(x, y) != key)
                set(dx + x, dy + y, src.get(x, y));
}

BITMAP *Image::to_bitmap32() const
{
    // Returns nullptr when Allegro cannot allocate the bitmap.
    BITMAP *b = create_bitmap_ex(32, w_, h_);
    if (!b)
        return nullptr;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Rgb c = get(x, y);
            putpixel(b, x, y, makecol32(c.r, c.g, c.b));
        }
    return b;
}

bool save_bmp24(const Image &img, const char *path)
{
    BITMAP *b = img.to_bitmap32();
    if (!b)
        return false;
    int rc = save_bitmap(path, b, nullptr);   // Allegro writes true colour BMPs as 24-bit
    destroy_bitmap(b);
    return rc == 0;
}

int default_palette_index(Rgb c)
{
    // bestfit_color never returns index 0, which the 8-bit modes keep for transparency,
    // except for exact magenta, which is what a transparent pixel should become anyway.
    if (c == MAGENTA)
        return 0;
    // Allegro palette entries are 6-bit, so each channel drops two bits: 255 becomes 63.
    return bestfit_color(default_palette, c.r >> 2, c.g >> 2, c.b >> 2);
}

Rgb default_palette_colour(int index)
{
    // The index is masked to 0..255. Channels are scaled back to 8 bits: 63 gives 255 and 32 gives
    // 129.
    const RGB &p = default_palette[index & 255];
    return rgb(p.r * 255 / 63, p.g * 255 / 63, p.b * 255 / 63);
}

bool save_pcx8_default_palette(const Image &img, const char *path)
{
    BITMAP *b = create_bitmap_ex(8, img.w(), img.h());
    if (!b)
        return false;
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x)
            putpixel(b, x, y, default_palette_index(img.get(x, y)));
    int rc = save_bitmap(path, b, default_palette);
    destroy_bitmap(b);
    return rc == 0;
}

bool save_jpeg(const Image &img, const char *path, int quality)
{
    BITMAP *b = img.to_bitmap32();
    if (!b)
        return false;
    // 4:4:4 sampling keeps colour at full resolution instead of halving it.
    int rc = save_jpg_ex(path, b, nullptr, quality, JPG_SAMPLING_444 | JPG_OPTIMIZE, nullptr);
    destroy_bitmap(b);
    return rc == 0;
}

bool save_png(const Image &img, const char *path)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(img.w()) * img.h() * 4);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const Rgb c = img.get(x, y);
            // Magenta becomes transparent black (0, 0, 0, 0).
            const bool clear = c == MAGENTA;
            rgba.insert(rgba.end(), {clear ? uint8_t(0) : c.r, clear ? uint8_t(0) : c.g,
                                     clear ? uint8_t(0) : c.b, clear ? uint8_t(0) : uint8_t(255)});
        }
    // The simplified libpng API needs a zeroed png_image with its version set.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(img.w());
    png.height = static_cast<png_uint_32>(img.h());
    png.format = PNG_FORMAT_RGBA;

    // The image is written beside the target and renamed over it only after a complete write; any
    // failure removes the temporary file.
    const std::string tmp = std::string(path) + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    // A row stride of 0 means rows are packed back to back in rgba.
    const bool written = png_image_write_to_stdio(&png, f, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    // fclose is checked because buffered write errors can show up only when the file is closed.
    if (fclose(f) != 0 || !written || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
