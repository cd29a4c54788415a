// SPDX-License-Identifier: MIT
// assets/gen/text.h -- DejaVu glyphs through FreeType: text painted into pictures, and the
// grid images that `dat` turns into the game's two Allegro fonts.
#pragma once

#include "image.h"

#include <string>
#include <vector>

struct Glyph {
    int advance = 0;         // pixels to the next glyph
    int left = 0, top = 0;   // bitmap offset from the pen position and from the baseline (up)
    int w = 0, h = 0;
    std::vector<uint8_t> cover;   // w x h coverage, 0..255 (0 or 255 for monochrome glyphs)
};

class Typeface {
public:
    explicit Typeface(const std::string &path);
    ~Typeface();
    Typeface(const Typeface &) = delete;
    Typeface &operator=(const Typeface &) = delete;

    bool ok() const { return face_ != nullptr; }
    void set_pixels(int px);
    // Squeezes following glyphs horizontally (1.0 = as designed).
    void set_x_scale(double sx);
    int ascender() const;    // rows above the baseline, rounded up
    int descender() const;   // rows below it, rounded up

    Glyph glyph(unsigned ch, bool mono) const;
    int measure(const std::string &s) const;
    // Paints s with its pen starting at x and its baseline at row baseline; returns the end x.
    int draw(Image &img, int x, int baseline, const std::string &s, Rgb c, bool mono = false) const;
    // Same, centred on cx.
    void draw_centred(Image &img, double cx, int baseline, const std::string &s, Rgb c,
                      bool mono = false) const;

private:
    void *face_ = nullptr;   // FT_Face, kept opaque so callers need no FreeType headers
};

// One font of the game: DejaVu rendered as hinted 1-bit glyphs into Allegro's grid format.
struct GridFontLayout {
    int pixels;           // FreeType pixel size
    int height;           // cell height, which Allegro reports as text_height
    std::string narrow;   // characters drawn one column tighter (their ink moves left by one)
};

struct GridFontReport {
    int height = 0;
    int clipped = 0;   // ink pixels that fell outside their cells (should be none)
};

// Characters first..last of one grid image. Allegro reads a grid as consecutive characters,
// so a font with a gap (the controls 127..159) is made of one grid per range.
struct GlyphRange {
    unsigned first, last;
};
constexpr GlyphRange ASCII_GLYPHS = {32, 126};
// Latin-1 Supplement and Latin Extended-A: the letters of most names in European languages.
constexpr GlyphRange LATIN_GLYPHS = {0xA0, 0x17F};

// Writes an 8-bit PCX: index 0 background, 1 ink, 255 grid, which `dat -t FONT` (alone, or
// through a font script naming the ranges) reads as a monochrome proportional font of the
// range's characters.
bool write_grid_font(Typeface &face, const GridFontLayout &layout, GlyphRange range,
                     const char *path, GridFontReport *report);
