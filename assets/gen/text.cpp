// SPDX-License-Identifier: MIT
// assets/gen/text.cpp -- FreeType rendering for pictures and fonts.
#include "text.h"

#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

// The library is started on the first call and kept in a function-local static; if
// FT_Init_FreeType fails it stays null and later calls return null without trying again, which the
// Typeface constructor checks.
FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

// face_ is held as void * so the header needs no FreeType types; this casts it back.
FT_Face as_face(void *p) { return static_cast<FT_Face>(p); }

// True when row y (which must be below g.h) has no coverage at all.
bool blank_row(const Glyph &g, int y)
{
    for (int x = 0; x < g.w; ++x)
        if (g.cover[static_cast<size_t>(y) * g.w + x])
            return false;
    return true;
}

// An accent over a tall letter (the acute of l) can rise above the cell by a row. Rather than
// lose the accent's top, the glyph loses the blank row between accent and letter: the accent
// comes down a row, still apart from the letter, and every ink pixel stays.
void lower_accent(Glyph &g, int rows_over)
{
    // top becomes the first inked row, or g.h for an empty glyph.
    int top = 0;
    while (top < g.h && blank_row(g, top))
        ++top;
    // Each pass shifts the rows from top up to the first blank row down by one, so that blank row
    // absorbs the shift and row top is cleared; for example, with an accent in rows 0-1, a blank
    // row 2 and the letter in rows 3-9, rows 0-1 move to 1-2 and row 0 becomes empty.
    for (; rows_over > 0; --rows_over) {
        int gap = top + 1;
        while (gap < g.h && !blank_row(g, gap))
            ++gap;
        // A gap on the last row, or no gap at all, leaves nothing to close above the letter, so
        // the remaining rows_over are left as they are.
        if (gap >= g.h - 1)
            return;   // no gap with ink below it: the cell's edge cuts instead
        // The source and destination overlap with the destination further along, so the rows are
        // moved from the end backwards.
        std::move_backward(g.cover.begin() + top * g.w, g.cover.begin() + gap * g.w,
                           g.cover.begin() + (gap + 1) * g.w);
        std::fill(g.cover.begin() + top * g.w, g.cover.begin() + (top + 1) * g.w, 0);
        ++top;
    }
}

}   // namespace

Typeface::Typeface(const std::string &path)
{
    FT_Face f = nullptr;
    // If either step fails, face_ stays null and ok() reports false.
    if (library() && FT_New_Face(library(), path.c_str(), 0, &f) == 0)
        face_ = f;
}

Typeface::~Typeface()
{
    if (face_)
        FT_Done_Face(as_face(face_));
}

// A width of 0 tells FreeType to use the same value as the height.
void Typeface::set_pixels(int px) { FT_Set_Pixel_Sizes(as_face(face_), 0, px); }

void Typeface::set_x_scale(double sx)
{
    // FreeType matrices are 16.16 fixed point, so 0x10000 is 1.0; sx 0.9 becomes 58982. The
    // transform applies to glyphs loaded afterwards.
    FT_Matrix m = {static_cast<FT_Fixed>(sx * 65536.0), 0, 0, 0x10000};
    FT_Set_Transform(as_face(face_), &m, nullptr);
}

int Typeface::ascender() const
{
    // Size metrics are in 26.6 fixed point, and adding 63 before the shift rounds up; for example,
    // 900 (14.06 px) gives 15.
    return static_cast<int>((as_face(face_)->size->metrics.ascender + 63) >> 6);
}

int Typeface::descender() const
{
    return static_cast<int>(-((as_face(face_)->size->metrics.descender - 63) >> 6));
}

Glyph Typeface::glyph(unsigned ch, bool mono) const
{
    Glyph g;
    FT_Face f = as_face(face_);
    // FT_LOAD_RENDER leaves a bitmap in the glyph slot: 1-bit for mono, 8-bit anti-aliased with
    // light hinting otherwise. A load failure returns an empty Glyph with advance 0, so that
    // character adds nothing to measure or draw.
    FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Char(f, ch, flags) != 0)
        return g;
    const FT_GlyphSlot s = f->glyph;
    // Adding 32 before the shift rounds the 26.6 advance to the nearest pixel; for example, 420
    // gives 7.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.w = static_cast<int>(s->bitmap.width);
    g.h = static_cast<int>(s->bitmap.rows);
    g.cover.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
        // pitch is the byte length of a row in the buffer, which can differ from the width.
        const unsigned char *row = s->bitmap.buffer + y * s->bitmap.pitch;
        for (int x = 0; x < g.w; ++x) {
            // A mono bitmap packs eight pixels per byte with the leftmost in the high bit; for
            // example, x = 10 reads byte 1 under mask 0x20.
            uint8_t v = mono ? ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : row[x];
            g.cover[static_cast<size_t>(y) * g.w + x] = v;
        }
    }
    return g;
}

// The total comes from the anti-aliased advances, even when the text is then drawn mono, and each
// character is fully rendered just to be measured.
int Typeface::measure(const std::string &s) const
{
    int n = 0;
    for (unsigned char ch : s)
        n += glyph(ch, false).advance;
    return n;
}

int Typeface::draw(Image &img, int x, int baseline, const std::string &s, Rgb c, bool mono) const
{
    for (unsigned char ch : s) {
        Glyph g = glyph(ch, mono);
        for (int y = 0; y < g.h; ++y)
            for (int i = 0; i < g.w; ++i) {
                uint8_t v = g.cover[static_cast<size_t>(y) * g.w + i];
                if (v)
                    img.blend(x + g.left + i, baseline - g.top + y, c, v / 255.0);
            }
        x += g.advance;
    }
    return x;
}

void Typeface::draw_centred(Image &img, double cx, int baseline, const std::string &s, Rgb c,
                            bool mono) const
{
    draw(img, static_cast<int>(std::lround(cx - measure(s) / 2.0)), baseline, s, c, mono);
}

bool write_grid_font(Typeface &face, const GridFontLayout &layout, GlyphRange range,
                     const char *path, GridFontReport *report)
{
    constexpr int PER_ROW = 16;
    const int FIRST = static_cast<int>(range.first), LAST = static_cast<int>(range.last);
    constexpr int BG = 0, INK = 1, GRID = 255;
    // The size must be set before ascender() is read, because the ascender is a metric of the
    // current size.
    face.set_pixels(layout.pixels);
    const int asc = face.ascender();
    const int H = layout.height;

    std::vector<Glyph> glyphs;
    std::vector<int> adv, shift;
    for (int ch = FIRST; ch <= LAST; ++ch) {
        glyphs.push_back(face.glyph(static_cast<unsigned>(ch), true));
        Glyph &g = glyphs.back();
        // Ink that rises above the ascender would land above row 0 of the cell, so the accent is
        // lowered first.
        if (g.top > asc)
            lower_accent(g, g.top - asc);
        const bool narrow =
            ch < 128 && layout.narrow.find(static_cast<char>(ch)) != std::string::npos;
        // A narrow character loses one column of advance and has its ink shifted one column left,
        // but its advance never drops below 1.
        int a = std::max(1, g.advance - (narrow ? 1 : 0)), s = narrow ? -1 : 0;
        // A grid cell cannot overhang its neighbours, so ink that would (the hook of J) widens
        // the cell instead of being cut off.
        int ink_l = 1 << 20, ink_r = -(1 << 20);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                if (g.cover[static_cast<size_t>(y) * g.w + x]) {
                    ink_l = std::min(ink_l, g.left + x + s);
                    ink_r = std::max(ink_r, g.left + x + s);
                }
        // If ink falls left of the cell, the cell widens and the ink shifts right; for example,
        // ink_l -2 with a 5 gives a 7 and moves s by 2. After this and the next check, every
        // column lies inside the cell, so only rows can be clipped.
        if (ink_l < 0) {
            a += -ink_l;
            s += -ink_l;
            ink_r += -ink_l;
        }
        if (ink_r >= a)
            a = ink_r + 1;
        adv.push_back(a);
        shift.push_back(s);
    }

    const int count = LAST - FIRST + 1;
    // The row count is the ceiling of count / 16; the 95 ASCII characters fill 6 rows.
    const int rows = (count + PER_ROW - 1) / PER_ROW;
    int width = 0;
    for (int r = 0; r < rows; ++r) {
        // Each row is a 1-pixel grid line followed by each cell and a 1-pixel separator after it,
        // and the image is as wide as the widest row.
        int w = 1;
        for (int i = r * PER_ROW; i < std::min(count, (r + 1) * PER_ROW); ++i)
            w += adv[i] + 1;
        width = std::max(width, w);
    }

    // The height allows one grid line on top and one below each row of H-pixel cells.
    BITMAP *b = create_bitmap_ex(8, width, 1 + rows * (H + 1));
    if (!b)
        return false;
    clear_to_color(b, GRID);
    int clipped = 0;
    for (int i = 0; i < count; ++i) {
        int x0 = 1, y0 = 1 + (i / PER_ROW) * (H + 1);
        for (int j = (i / PER_ROW) * PER_ROW; j < i; ++j)
            x0 += adv[j] + 1;
        rectfill(b, x0, y0, x0 + adv[i] - 1, y0 + H - 1, BG);
        const Glyph &g = glyphs[i];
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                if (!g.cover[static_cast<size_t>(y) * g.w + x])
                    continue;
                // The baseline sits on row asc of the cell.
                int cx = g.left + x + shift[i], cy = asc - g.top + y;
                // Pixels outside the cell are counted for the report rather than drawn.
                if (cx < 0 || cy < 0 || cx >= adv[i] || cy >= H) {
                    ++clipped;
                    continue;
                }
                putpixel(b, x0 + cx, y0 + cy, INK);
            }
    }

    // Allegro palette components run from 0 to 63: ink is white, the grid is yellow, and
    // everything else, including the background, is black.
    PALETTE pal;
    for (int i = 0; i < 256; ++i)
        pal[i].r = pal[i].g = pal[i].b = 0;
    pal[INK].r = pal[INK].g = pal[INK].b = 63;
    pal[GRID].r = pal[GRID].g = 63;
    // The report is filled in even if saving fails; the result is true only when save_bitmap
    // returns 0.
    int rc = save_bitmap(path, b, pal);
    destroy_bitmap(b);
    if (report) {
        report->height = H;
        report->clipped = clipped;
    }
    return rc == 0;
}
