// SPDX-License-Identifier: MIT
// assets/gen/suits.cpp -- suit outlines built from a heart curve, circles and a flared stem.
#include "suits.h"

#include <cmath>

namespace {

// The classic heart curve (x^2 + y^2 - 1)^3 <= x^2 y^3 with y up spans about
// x in [-1.14, 1.14] and y in [-1, 1.24]; these map it onto a unit box.
constexpr double HEART_X = 1.14, HEART_Y_LOW = -1.0, HEART_Y_HIGH = 1.24;

bool heart_raw(double x, double y)
{
    double a = x * x + y * y - 1.0;
    return a * a * a - x * x * y * y * y <= 0.0;
}

// Heart in a unit box, point at the bottom.
bool heart(double u, double v)
{
    double x = u * 2.0 * HEART_X;
    double y = HEART_Y_HIGH - (v + 0.5) * (HEART_Y_HIGH - HEART_Y_LOW);
    return heart_raw(x, y);
}

// The foot of spades and clubs: narrow at the top, flaring to the base.
bool stem(double u, double v, double top)
{
    if (v < top || v > 0.5)
        return false;
    double t = (v - top) / (0.5 - top);
    return std::fabs(u) <= 0.035 + 0.2 * t * t * t;
}

bool circle(double u, double v, double cu, double cv, double r)
{
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r;
}

}   // namespace

bool inside_suit(int suit, double u, double v)
{
    if (u < -0.5 || u > 0.5 || v < -0.5 || v > 0.5)
        return false;
    switch (suit) {
    case DIAMONDS: return std::fabs(u) / 0.42 + std::fabs(v) / 0.5 <= 1.0;
    case HEARTS: return heart(u, v);
    case SPADES:
        // An upside-down heart over the top 78% of the box, then the stem.
        return heart(u, 0.5 - (v + 0.5) / 0.78) || stem(u, v, 0.1);
    default:   // CLUBS
        return circle(u, v, 0.0, -0.255, 0.245) || circle(u, v, -0.255, 0.075, 0.245) ||
               circle(u, v, 0.255, 0.075, 0.245) || (std::fabs(u) < 0.12 && v > -0.1 && v < 0.2) ||
               stem(u, v, 0.12);
    }
}

Shape suit_shape(int suit, double cx, double cy, double w, double h, bool upside_down)
{
    return [=](double x, double y) {
        double u = (x - cx) / w, v = (y - cy) / h;
        if (upside_down) {
            u = -u;
            v = -v;
        }
        return inside_suit(suit, u, v);
    };
}

void paint_suit(Image &img, int suit, double cx, double cy, double w, double h, Rgb c,
                bool upside_down, bool aa)
{
    img.fill_shape(suit_shape(suit, cx, cy, w, h, upside_down), c,
                   static_cast<int>(std::floor(cx - w / 2)) - 1,
                   static_cast<int>(std::floor(cy - h / 2)) - 1,
                   static_cast<int>(std::ceil(cx + w / 2)) + 1,
                   static_cast<int>(std::ceil(cy + h / 2)) + 1, aa);
}

bool is_red_suit(int suit) { return suit == DIAMONDS || suit == HEARTS; }
