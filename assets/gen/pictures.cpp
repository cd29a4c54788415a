// SPDX-License-Identifier: MIT
// assets/gen/pictures.cpp -- the small pictures: faces, win picture, watermark, About Tresselin
// picture and pointers.
#include "generators.h"
#include "suits.h"

#include <cmath>
#include <vector>

namespace {

Shape ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) { return ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry) <= 1.0; };
}

// A rectangle of w x h centred on (cx, cy), turned by deg degrees.
Shape turned_rect(double cx, double cy, double w, double h, double deg)
{
    double a = deg * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    return [=](double x, double y) {
        double dx = x - cx, dy = y - cy;
        double u = dx * c + dy * s, v = -dx * s + dy * c;
        return std::fabs(u) <= w / 2 && std::fabs(v) <= h / 2;
    };
}

// Outline = the shape's own pixels that touch a pixel outside it.
void outline_and_fill(Image &img, const std::vector<std::vector<bool>> &in, Rgb edge, Rgb fill)
{
    const int h = static_cast<int>(in.size()), w = static_cast<int>(in[0].size());
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[y][x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in[y][x]) {
                img.set(x, y, MAGENTA);
                continue;
            }
            bool border = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
            img.set(x, y, border ? edge : fill);
        }
}

}  // namespace

// ---- faces between the free cells and the home cells ----------------------------------------

Image make_face_picture(bool looking_right)
{
    // Magenta everywhere outside the face: the game makes the colour of pixel (0,0) transparent
    // in the top-left 32 x 32 only, so anything else around the face must already be transparent.
    Image img(38, 38, MAGENTA);
    const double look = looking_right ? 1.0 : -1.0;
    const double cx = 15.75 + look * 1.25, cy = 16.5;   // room for the ear on the far side
    const Rgb edge = rgb(70, 40, 10), skin = rgb(255, 208, 120), hair = rgb(150, 80, 20), cheek = rgb(255, 165, 120);
    // An ear on the side turned away: the head is seen a little from that side.
    const double ear_x = cx - look * 13.2;
    img.fill_shape(ellipse(ear_x, 18, 3.2, 4.2), edge, 0, 0, 31, 31, false);
    img.fill_shape(ellipse(ear_x, 18, 2.2, 3.2), skin, 0, 0, 31, 31, false);
    img.fill_shape(ellipse(cx, cy, 14.0, 14.5), edge, 0, 0, 31, 31, false);
    img.fill_shape(ellipse(cx, cy, 13.0, 13.5), skin, 0, 0, 31, 31, false);
    // Hair: a cap over the top with the fringe swept towards the side the face looks at.
    img.fill_shape([&](double x, double y) {
        return ellipse(cx, cy, 13.0, 13.5)(x, y) && y < 9.0 + 2.5 * look * (x - cx) / 13.0;
    }, hair, 0, 0, 31, 31, false);
    // Features shifted towards the look: eyes with pupils in their corners, a pointed nose.
    const double fx = cx + look * 2.5;
    for (int side = -1; side <= 1; side += 2) {
        double ex = fx + side * 5.0;
        img.fill_shape(ellipse(ex, 14.5, 3.3, 3.9), edge, 0, 0, 31, 31, false);
        img.fill_shape(ellipse(ex, 14.5, 2.4, 3.0), WHITE, 0, 0, 31, 31, false);
        img.fill_shape(ellipse(ex + look * 1.2, 15.0, 1.2, 1.8), PURE_BLACK, 0, 0, 31, 31, false);
    }
    const int nx = static_cast<int>(fx + look * 0.5);
    const int dir = looking_right ? 1 : -1;
    img.vline(nx, 17, 20, edge);
    img.set(nx + dir, 20, edge);
    img.set(nx + dir, 19, edge);
    img.fill_shape(ellipse(fx - 7.5, 21, 2.2, 1.5), cheek, 0, 0, 31, 31, false);
    img.fill_shape(ellipse(fx + 7.5, 21, 2.2, 1.5), cheek, 0, 0, 31, 31, false);
    img.fill_shape([&](double x, double y) {
        double mx = fx + look * 0.5;
        return ellipse(mx, 21.5, 5.0, 4.5)(x, y) && !ellipse(mx, 20.5, 5.0, 4.0)(x, y) && y > 22;
    }, rgb(150, 30, 20), 0, 0, 31, 31, false);
    return img;
}

// ---- the win picture: a trophy on felt -----------------------------------------------------

Image make_win_picture()
{
    // The background is exactly the felt colour: in the 8-bit celebration this picture is shown
    // enlarged without transparency, and in deeper modes the game turns its (0,0) colour to felt.
    Image img(32, 32, FELT);
    const Rgb edge = rgb(90, 55, 0), gold = rgb(255, 200, 0), light = rgb(255, 240, 150), dark = rgb(200, 130, 0);
    // Cup: a bowl narrowing to the stem, with a ring handle on each side.
    auto cup = [](double x, double y) {
        if (y < 6 || y > 19) return false;
        double half = 10.0 - 6.0 * std::pow((y - 6) / 13.0, 2.0);
        return std::fabs(x - 16) <= half;
    };
    auto handles = [](double x, double y) {
        bool outer = ellipse(6, 11, 3.5, 4)(x, y) || ellipse(26, 11, 3.5, 4)(x, y);
        bool hole = ellipse(6, 11, 1.8, 2.3)(x, y) || ellipse(26, 11, 1.8, 2.3)(x, y);
        return outer && !hole;
    };
    auto body = [&](double x, double y) { return cup(x, y) || handles(x, y); };
    // A one-pixel dark rim all round, holes included.
    img.fill_shape([&](double x, double y) { return body(x - 1, y) || body(x + 1, y) || body(x, y - 1) || body(x, y + 1); },
                   edge, 0, 0, 31, 31, false);
    img.fill_shape(body, gold, 0, 0, 31, 31, false);
    // Shading: light on the left of the bowl, dark on the right, a bright rim.
    img.fill_shape([&](double x, double y) { return cup(x, y) && x < 12 && x > 8 - (y - 6) * 0.3; }, light, 0, 0, 31, 31, false);
    img.fill_shape([&](double x, double y) { return cup(x, y) && !cup(x + 3, y); }, dark, 0, 0, 31, 31, false);
    img.hline(7, 25, 6, light);
    img.hline(6, 26, 5, edge);
    // Stem, knot and base.
    img.rect_fill(14, 20, 17, 23, dark);
    img.rect_fill(15, 20, 15, 23, gold);
    img.vline(13, 20, 23, edge);
    img.vline(18, 20, 23, edge);
    img.rect_fill(12, 24, 19, 25, gold);
    img.rect(11, 23, 20, 26, edge);
    img.rect_fill(8, 27, 23, 30, rgb(120, 70, 25));
    img.hline(9, 22, 28, rgb(160, 100, 40));
    img.rect(7, 27, 24, 31, rgb(60, 30, 5));
    // A five-pointed star on the bowl.
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 2.1 : 5.0;
        star.push_back({16 + r * std::cos(a), 12 + r * std::sin(a)});
    }
    img.fill_shape([&](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++)
            if ((star[i].second > y) != (star[j].second > y) &&
                x < (star[j].first - star[i].first) * (y - star[i].second) / (star[j].second - star[i].second) + star[i].first)
                in = !in;
        return in;
    }, WHITE, 10, 6, 22, 18, false);
    // Sparkles.
    for (auto p : {std::pair<int, int>{3, 3}, {28, 2}, {29, 20}}) {
        img.set(p.first, p.second, WHITE);
        img.set(p.first - 1, p.second, light);
        img.set(p.first + 1, p.second, light);
        img.set(p.first, p.second - 1, light);
        img.set(p.first, p.second + 1, light);
    }
    return img;
}

// ---- watermark: the four suits, in exactly two colours ----------------------------------

Image make_watermark()
{
    const Rgb ground = WHITE, figure = rgb(0, 0, 0);
    Image img(120, 60, ground);
    const int order[4] = {SPADES, HEARTS, DIAMONDS, CLUBS};
    for (int i = 0; i < 4; ++i) {
        double cx = 15 + 30 * i;
        // The game reads the figure colour at (43, 23), which lies inside the second suit.
        img.fill_shape(suit_shape(order[i], cx, 30, 25, 30), figure, static_cast<int>(cx) - 14, 13,
                       static_cast<int>(cx) + 14, 46, false);
    }
    return img;
}

// ---- About Tresselin: a fan of cards and the name -------------------------------------------

Image make_about_picture(FontSet &fonts)
{
    Image img(120, 60);
    img.vgradient(0, 0, 119, 59, rgb(0, 150, 60), rgb(0, 70, 25));
    // Three cards fanned out from a point below the picture.
    const double px = 24, py = 82;
    const double angles[3] = {-22, 0, 22};
    const int suits[3] = {HEARTS, SPADES, DIAMONDS};
    for (int i = 0; i < 3; ++i) {
        double a = angles[i] * M_PI / 180.0;
        double cx = px + std::sin(a) * 52, cy = py - std::cos(a) * 52;
        img.fill_shape(turned_rect(cx, cy, 24, 34, angles[i]), PURE_BLACK, 0, 0, 60, 59, true);
        img.fill_shape(turned_rect(cx, cy, 22, 32, angles[i]), WHITE, 0, 0, 60, 59, true);
        Rgb ink = is_red_suit(suits[i]) ? PURE_RED : PURE_BLACK;
        img.fill_shape([&, a](double x, double y) {
            double dx = x - cx, dy = y - cy;
            double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
            return inside_suit(suits[i], u / 11.0, (v + 3) / 12.0);
        }, ink, 0, 0, 60, 59, true);
    }
    // The name, squeezed a little to sit beside the fan.
    fonts.bold.set_pixels(14);
    fonts.bold.set_x_scale(0.8);
    fonts.bold.draw(img, 55, 25, "Tresselin", rgb(0, 40, 0));
    fonts.bold.draw(img, 54, 24, "Tresselin", rgb(255, 236, 110));
    fonts.bold.set_x_scale(1.0);
    fonts.sans.set_pixels(10);
    fonts.sans.draw(img, 60, 40, "FreeCell", rgb(215, 250, 215));
    fonts.sans.draw(img, 60, 53, "& music", rgb(215, 250, 215));
    return img;
}

// ---- pointers ---------------------------------------------------------------------------------

Image make_arrow_pointer()
{
    // The game paints its own arrow over this picture at start-up; this one only has to have
    // the size, and looks like a pointer should anyone show it as it is.
    static const char *const ART[20] = {
        "X..........", "XX.........", "XOX........", "XOOX.......", "XOOOX......",
        "XOOOOX.....", "XOOOOOX....", "XOOOOOOX...", "XOOOOOOOX..", "XOOOOOOOOX.",
        "XOOOOOOOOOX", "XOOOOOXXXXX", "XOOXOOX....", "XOX.XOOX...", "XX..XOOX...",
        "X....XOOX..", ".....XOOX..", "......XOOX.", "......XOOX.", ".......XX..",
    };
    Image img(11, 20, MAGENTA);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 11; ++x) {
            char c = ART[y][x];
            if (c != '.') img.set(x, y, c == 'X' ? PURE_BLACK : WHITE);
        }
    return img;
}

namespace {

// The pixels the game cuts away from pictures 76 and 77 at start-up, as rectangles and lines.
struct Cut {
    int x1, y1, x2, y2;
    bool line;
};

std::vector<std::vector<bool>> shape_after_cuts(int w, int h, const std::vector<Cut> &cuts)
{
    Image probe(w, h, WHITE);
    for (const Cut &c : cuts) {
        if (c.line)
            probe.line(c.x1, c.y1, c.x2, c.y2, MAGENTA);
        else
            probe.rect_fill(c.x1, c.y1, c.x2, c.y2, MAGENTA);
    }
    std::vector<std::vector<bool>> in(h, std::vector<bool>(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) in[y][x] = probe.get(x, y) != MAGENTA;
    return in;
}

}  // namespace

Image make_column_pointer()
{
    // A stem eight pixels wide over a point aimed down at the column.
    const std::vector<Cut> cuts = {
        {0, 0, 2, 12, false},   {11, 0, 13, 12, false}, {0, 26, 0, 17, true},   {1, 26, 1, 19, true},
        {2, 26, 2, 21, true},   {3, 26, 3, 23, true},   {4, 26, 4, 25, true},   {5, 26, 5, 26, true},
        {13, 26, 13, 17, true}, {12, 26, 12, 19, true}, {11, 26, 11, 21, true}, {10, 26, 10, 23, true},
        {9, 26, 9, 25, true},   {8, 26, 8, 26, true},
    };
    Image img(14, 27, MAGENTA);
    outline_and_fill(img, shape_after_cuts(14, 27, cuts), PURE_BLACK, WHITE);
    return img;
}

Image make_cell_pointer()
{
    // An upward point over a stem three pixels wide.
    const std::vector<Cut> cuts = {
        {0, 6, 2, 18, false}, {6, 6, 8, 18, false}, {3, 0, 0, 3, true}, {2, 0, 0, 2, true},
        {1, 0, 0, 1, true},   {0, 0, 0, 0, true},   {5, 0, 8, 3, true}, {6, 0, 8, 2, true},
        {7, 0, 8, 1, true},   {8, 0, 8, 0, true},
    };
    Image img(9, 19, MAGENTA);
    outline_and_fill(img, shape_after_cuts(9, 19, cuts), PURE_BLACK, WHITE);
    return img;
}
