// SPDX-License-Identifier: MIT
// assets/gen/emblem.cpp -- the project's emblem, two fanned cards and a note: it fills the About
// Author picture (that window tells about the project, so its picture shows nobody) and makes the
// desktop icons.
#include "generators.h"
#include "suits.h"

#include <algorithm>
#include <cmath>

namespace {

// The emblem is designed in a square of 128 units and scaled to whatever it is painted at.
constexpr double DESIGN = 128.0;

struct FanCard {
    double cx, cy, deg;   // centre and turn, in design units and degrees
    int suit;
};
// The back card first: the front one is painted over it.
const FanCard FAN[2] = {{38, 56, -15, SPADES}, {74, 62, 9, HEARTS}};
constexpr double FAN_W = 54, FAN_H = 76, FAN_R = 7, FAN_PIP_W = 23, FAN_PIP_H = 26;
// Where each card's pip sits from the card's middle, in the card's own frame: the back card's
// is moved towards the edge the front card leaves showing.
const double FAN_PIP_U[2] = {-9, 0}, FAN_PIP_V[2] = {-6, -4};

const Rgb NOTE_INK = rgb(24, 40, 150), NOTE_HALO = WHITE;

// Where a point lies in the frame of a box centred on (cx, cy) and turned by deg degrees.
struct Turned {
    double cx, cy, c, s;
    Turned(double cx_, double cy_, double deg) : cx(cx_), cy(cy_)
    {
        const double a = deg * M_PI / 180.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    double u(double x, double y) const { return (x - cx) * c + (y - cy) * s; }
    double v(double x, double y) const { return -(x - cx) * s + (y - cy) * c; }
};

Shape rounded_card(double cx, double cy, double w, double h, double r, double deg)
{
    const Turned t(cx, cy, deg);
    return [=](double x, double y) {
        const double u = std::fabs(t.u(x, y)), v = std::fabs(t.v(x, y));
        if (u > w / 2 || v > h / 2)
            return false;
        const double du = u - (w / 2 - r), dv = v - (h / 2 - r);
        return du <= 0 || dv <= 0 || du * du + dv * dv <= r * r;
    };
}

Shape turned_suit(int suit, double cx, double cy, double w, double h, double deg)
{
    const Turned t(cx, cy, deg);
    return [=](double x, double y) { return inside_suit(suit, t.u(x, y) / w, t.v(x, y) / h); };
}

// An eighth note in design units: a tilted head, a stem on its right and a flag.
bool note(double x, double y)
{
    const Turned head(94, 102, -22);
    const double hu = head.u(x, y) / 12.5, hv = head.v(x, y) / 9.0;
    if (hu * hu + hv * hv <= 1.0)
        return true;
    if (x >= 100.5 && x <= 106.5 && y >= 36 && y <= 100)
        return true;
    // The flag: a band that leaves the stem's top and curls down to the right.
    if (x < 106.5 || x > 124)
        return false;
    const double t = (x - 106.5) / 17.5;
    const double top = 36 + 30 * t * t, bottom = top + 16 - 8 * t;
    return y >= top && y <= bottom;
}

// Paints the emblem with its design square at (ox, oy), scaled by k (pixels per unit).
// line is the width of the card edges and of the note's halo, in pixels. hard keeps every
// silhouette edge unblended, for pictures whose surroundings are transparent.
void paint_emblem(Image &img, double ox, double oy, double k, double line, bool hard)
{
    auto px = [=](const Shape &design) {
        return [=](double x, double y) { return design((x - ox) / k, (y - oy) / k); };
    };
    const int x1 = static_cast<int>(std::floor(ox)), y1 = static_cast<int>(std::floor(oy));
    const int x2 = static_cast<int>(std::ceil(ox + DESIGN * k)),
              y2 = static_cast<int>(std::ceil(oy + DESIGN * k));
    const double edge = line / k;   // the line width in design units
    for (int i = 0; i < 2; ++i) {
        const FanCard &c = FAN[i];
        img.fill_shape(px(rounded_card(c.cx, c.cy, FAN_W, FAN_H, FAN_R, c.deg)), PURE_BLACK, x1, y1,
                       x2, y2, !hard);
        img.fill_shape(px(rounded_card(c.cx, c.cy, FAN_W - 2 * edge, FAN_H - 2 * edge,
                                       std::max(0.0, FAN_R - edge), c.deg)),
                       WHITE, x1, y1, x2, y2, true);
        const Turned t(c.cx, c.cy, c.deg);
        const double pcx = c.cx + FAN_PIP_U[i] * t.c - FAN_PIP_V[i] * t.s,
                     pcy = c.cy + FAN_PIP_U[i] * t.s + FAN_PIP_V[i] * t.c;
        img.fill_shape(px(turned_suit(c.suit, pcx, pcy, FAN_PIP_W, FAN_PIP_H, c.deg)),
                       is_red_suit(c.suit) ? PURE_RED : PURE_BLACK, x1, y1, x2, y2, true);
    }
    // A halo keeps the note apart from the cards and from any desktop behind an icon.
    Shape halo = [=](double x, double y) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            if (note(x + edge * std::cos(a), y + edge * std::sin(a)))
                return true;
        }
        return note(x, y);
    };
    img.fill_shape(px(halo), NOTE_HALO, x1, y1, x2, y2, !hard);
    img.fill_shape(px(note), NOTE_INK, x1, y1, x2, y2, !hard);
}

}   // namespace

Image make_author_picture()
{
    // The emblem on the table's felt, lit from the middle, inside a thin gold rule.
    Image img(160, 120);
    const double cx = 79.5, cy = 59.5;
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            const double d = std::hypot((x + 0.5 - cx) / 100.0, (y + 0.5 - cy) / 75.0);
            img.set(x, y, mix(rgb(0, 150, 60), rgb(0, 70, 25), std::min(1.0, d * 1.4)));
        }
    img.rect(3, 3, 156, 116, rgb(230, 190, 60));
    const double k = 104.0 / DESIGN;
    paint_emblem(img, cx - 64 * k, cy - 62 * k, k, 1.5, false);
    return img;
}

namespace {

// At 16 x 16 the scaled emblem breaks up into noise, so the smallest icon is set by hand:
// '.' transparent, 'K' card edge, 'W' card face, 'R' heart, 'B' note.
const char *const ICON_16[16] = {
    "............BB..", ".KKKKKKK....B.B.", "KWWWWWWK....B..B", "KWWWWWWKKKK.B..B",
    "KWWKWWWWWWWKB.B.", "KWWKWWWWWWWKB...", "KWWKWRRWRRWKB...", "KWWKRRRRRRRKB...",
    "KWWKRRRRRRRKB...", "KWWKWRRRRRWKB...", "KWWKWWRRRWBB....", "KWWKWWWRWBBBB...",
    ".KKKWWWWWBBBB...", "...KWWWWWWBB....", "...KWWWWWWWK....", "....KKKKKKK.....",
};

Image hand_set_icon()
{
    Image img(16, 16, MAGENTA);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            switch (ICON_16[y][x]) {
            case 'K': img.set(x, y, PURE_BLACK); break;
            case 'W': img.set(x, y, WHITE); break;
            case 'R': img.set(x, y, PURE_RED); break;
            case 'B': img.set(x, y, NOTE_INK); break;
            default: break;
            }
        }
    return img;
}

}   // namespace

Image make_app_icon(int size)
{
    if (size == 16)
        return hand_set_icon();
    Image img(size, size, MAGENTA);
    const double k = size / DESIGN;
    // Edges stay at least a pixel wide however small the icon.
    paint_emblem(img, 0, 0, k, std::max(1.0, std::round(size / 40.0)), true);
    return img;
}
