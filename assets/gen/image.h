// SPDX-License-Identifier: MIT
// assets/gen/image.h -- the true-colour canvas every generated picture is painted on.
// Pictures are painted here in plain 8-bit RGB and only turned into Allegro bitmaps when saved,
// so the painting code never depends on a colour depth or a palette.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct BITMAP;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

constexpr Rgb rgb(int r, int g, int b)
{
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The colours that carry meaning for the program that loads these pictures.
constexpr Rgb MAGENTA = rgb(255, 0, 255);       // transparent in sprites and cut-outs
constexpr Rgb PURE_RED = rgb(255, 0, 0);        // marks a red number card for the selection look
constexpr Rgb PURE_BLACK = rgb(0, 0, 0);        // marks a black number card
constexpr Rgb PURE_YELLOW = rgb(255, 255, 0);   // marks a court card (plain negative when selected)
constexpr Rgb WHITE = rgb(255, 255, 255);
constexpr Rgb FELT = rgb(0, 120, 0);   // the table colour

Rgb mix(Rgb a, Rgb b, double t);   // t = 0 gives a, 1 gives b
Rgb shade(Rgb c, double f);        // f < 1 darkens, f > 1 lightens towards white

// Inside-test in continuous pixel coordinates: pixel (x, y) covers [x, x+1) x [y, y+1).
using Shape = std::function<bool(double x, double y)>;

class Image {
public:
    Image(int w, int h, Rgb fill = WHITE);

    int w() const { return w_; }
    int h() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgb get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgb c)
    {
        if (inside(x, y))
            px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    void blend(int x, int y, Rgb c, double alpha);

    void fill(Rgb c);
    void rect_fill(int x1, int y1, int x2, int y2, Rgb c);   // both corners included
    void rect(int x1, int y1, int x2, int y2, Rgb c);
    void hline(int x1, int x2, int y, Rgb c);
    void vline(int x, int y1, int y2, Rgb c);
    void line(int x1, int y1, int x2, int y2, Rgb c);   // Bresenham, both ends included

    // Paints the shape over the box (x1..x2, y1..y2). With aa, each pixel is sampled n x n
    // times and blended by coverage; without, a pixel is painted when its centre is inside.
    void fill_shape(const Shape &s, Rgb c, int x1, int y1, int x2, int y2, bool aa = true,
                    int n = 4);

    // Vertical gradient over a rectangle, both corners included.
    void vgradient(int x1, int y1, int x2, int y2, Rgb top, Rgb bottom);

    // Copies a w x h area of src at (sx, sy) to (dx, dy); rotate180 turns it upside down.
    void paste(const Image &src, int sx, int sy, int dx, int dy, int w, int h,
               bool rotate180 = false);
    // Copies src whole, skipping pixels of the given key colour.
    void paste_masked(const Image &src, int dx, int dy, Rgb key);

    BITMAP *to_bitmap32() const;   // caller destroys it

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Writers used by the packing step; each returns false when the file could not be written.
bool save_bmp24(const Image &img, const char *path);
bool save_pcx8_default_palette(const Image &img,
                               const char *path);   // nearest default-palette colours
bool save_jpeg(const Image &img, const char *path, int quality);
// An RGBA PNG for the desktop: MAGENTA pixels become fully transparent, every other pixel is
// opaque. The file is replaced in one step.
bool save_png(const Image &img, const char *path);

// Nearest entry of Allegro's default palette for a colour, as the 8-bit modes would pick it.
int default_palette_index(Rgb c);
Rgb default_palette_colour(int index);
