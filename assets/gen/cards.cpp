// SPDX-License-Identifier: MIT
// assets/gen/cards.cpp -- the 52 faces and the card backs.
//
// Faces are designed for the selection look the game computes from them: number cards hold
// pure red or pure black ink (and never pure yellow), court cards always hold pure yellow.
#include "generators.h"
#include "suits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const char *const RANK_TEXT[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip centres in card pixels; the card's middle is (35.5, 48). The pip field keeps clear of
// the strip a covered card shows in a cascade, so that strip holds the corner index alone.
// Columns and the four rows of the 9 and 10 follow the usual layouts.
constexpr double COL_L = 22.5, COL_M = 35.5, COL_R = 48.5;
constexpr double ROW_TOP = 24.0, ROW_BOT = 72.0, ROW_MID = 48.0;
constexpr double ROW_Q1 = ROW_TOP + (ROW_BOT - ROW_TOP) / 3.0, ROW_Q2 = ROW_BOT - (ROW_BOT - ROW_TOP) / 3.0;
constexpr double PIP_W = 11.0, PIP_H = 12.0;

struct Pip {
    double x, y;
};

std::vector<Pip> pip_layout(int rank)   // rank 1..9 for the cards 2..10
{
    const Pip tl{COL_L, ROW_TOP}, tr{COL_R, ROW_TOP}, bl{COL_L, ROW_BOT}, br{COL_R, ROW_BOT};
    const Pip ml{COL_L, ROW_MID}, mr{COL_R, ROW_MID}, mm{COL_M, ROW_MID};
    const Pip upper{COL_M, (ROW_TOP + ROW_MID) / 2}, lower{COL_M, (ROW_MID + ROW_BOT) / 2};
    switch (rank + 1) {
    case 2: return {{COL_M, ROW_TOP}, {COL_M, ROW_BOT}};
    case 3: return {{COL_M, ROW_TOP}, mm, {COL_M, ROW_BOT}};
    case 4: return {tl, tr, bl, br};
    case 5: return {tl, tr, mm, bl, br};
    case 6: return {tl, tr, ml, mr, bl, br};
    case 7: return {tl, tr, upper, ml, mr, bl, br};
    case 8: return {tl, tr, upper, ml, mr, lower, bl, br};
    case 9:
        return {tl, tr, {COL_L, ROW_Q1}, {COL_R, ROW_Q1}, mm, {COL_L, ROW_Q2}, {COL_R, ROW_Q2}, bl, br};
    default:   // 10
        return {tl, tr, {COL_M, (ROW_TOP + ROW_Q1) / 2}, {COL_L, ROW_Q1}, {COL_R, ROW_Q1},
                {COL_L, ROW_Q2}, {COL_R, ROW_Q2}, {COL_M, (ROW_Q2 + ROW_BOT) / 2}, bl, br};
    }
}

// The blank card: white face, a one-pixel black edge whose corners follow the three pixels
// the game cuts away at each corner.
Image blank_card(Rgb face = WHITE, Rgb edge = PURE_BLACK)
{
    Image img(CARD_W, CARD_H, face);
    img.hline(2, CARD_W - 3, 0, edge);
    img.hline(2, CARD_W - 3, CARD_H - 1, edge);
    img.vline(0, 2, CARD_H - 3, edge);
    img.vline(CARD_W - 1, 2, CARD_H - 3, edge);
    img.set(1, 1, edge);
    img.set(CARD_W - 2, 1, edge);
    img.set(1, CARD_H - 2, edge);
    img.set(CARD_W - 2, CARD_H - 2, edge);
    const int cx[2] = {0, CARD_W - 1}, cy[2] = {0, CARD_H - 1};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            int dx = i ? -1 : 1, dy = j ? -1 : 1;
            img.set(cx[i], cy[j], MAGENTA);
            img.set(cx[i] + dx, cy[j], MAGENTA);
            img.set(cx[i], cy[j] + dy, MAGENTA);
        }
    return img;
}

// The corner index: rank and suit side by side, both inside the strip of a covered card that a
// cascade leaves showing (the 18 rows above the next card), so every card of a column can be
// read from its strip -- a rank alone cannot tell a red ace of hearts from one of diamonds.
// The block at (1, 1) is repeated, turned by 180 degrees, in the bottom-right corner.
constexpr int COVERED_STRIP = 18;
constexpr int INDEX_W = 27, INDEX_H = 16;
constexpr double RANK_CX = 7.5, SUIT_CX = 21.5, SUIT_CY = 9.0, SUIT_W = 11.0, SUIT_H = 12.0;
constexpr int RANK_BASELINE = 14;
static_assert(1 + INDEX_H < COVERED_STRIP, "the index must fit the strip a covered card shows");
static_assert(ROW_TOP - PIP_H / 2 >= COVERED_STRIP, "pips would crowd the index in a covered card's strip");

// Leftmost or rightmost column of a glyph's solid ink.
int ink_edge(const Glyph &g, bool right)
{
    int best = right ? -1 : g.w;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.cover[static_cast<size_t>(y) * g.w + x] > 60) best = right ? std::max(best, x) : std::min(best, x);
    return best;
}

void paint_index(Image &img, int rank, int suit, Rgb ink_colour, FontSet &fonts)
{
    fonts.bold.set_pixels(14);
    if (rank == 9) {
        // "10" is too wide for the corner as designed: squeeze the two digits and set them
        // with one pixel between their inks.
        fonts.bold.set_x_scale(0.64);
        Glyph one = fonts.bold.glyph('1', false), zero = fonts.bold.glyph('0', false);
        int one_l = ink_edge(one, false), one_r = ink_edge(one, true), zero_l = ink_edge(zero, false), zero_r = ink_edge(zero, true);
        int total = (one_r - one_l + 1) + 1 + (zero_r - zero_l + 1);
        int x = static_cast<int>(std::lround(RANK_CX - total / 2.0));
        fonts.bold.draw(img, x - one.left - one_l, RANK_BASELINE, "1", ink_colour);
        fonts.bold.draw(img, x + (one_r - one_l + 1) + 1 - zero.left - zero_l, RANK_BASELINE, "0", ink_colour);
        fonts.bold.set_x_scale(1.0);
    } else {
        Glyph g = fonts.bold.glyph(static_cast<unsigned char>(RANK_TEXT[rank][0]), false);
        int x = static_cast<int>(std::lround(RANK_CX - g.w / 2.0)) - g.left;
        fonts.bold.draw(img, x, RANK_BASELINE, RANK_TEXT[rank], ink_colour);
    }
    paint_suit(img, suit, SUIT_CX, SUIT_CY, SUIT_W, SUIT_H, ink_colour);
    img.paste(img, 1, 1, CARD_W - 1 - INDEX_W, CARD_H - 1 - INDEX_H, INDEX_W, INDEX_H, true);
}

// ---- court cards ------------------------------------------------------------------------

// Frame of the court picture, both edges included. Its top-left and bottom-right corners are
// notched around the corner index, whose suit would otherwise sit on the frame.
constexpr int FRAME_L = 15, FRAME_R = 55, FRAME_T = 6, FRAME_B = 89;
constexpr int NOTCH_X = 1 + INDEX_W, NOTCH_Y = 1 + INDEX_H;   // the notch's inner corner

Shape ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) { return ((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry) <= 1.0; };
}

Shape polygon(std::vector<Pip> pts)
{
    return [pts](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
}

struct CourtColours {
    Rgb robe, robe_dark;
};

// The upper half of a court figure (rows FRAME_T+1 .. 47); the lower half is the same
// picture turned around.
void paint_court_half(Image &img, int rank, int suit)
{
    const Rgb skin = rgb(255, 218, 176), outline = PURE_BLACK, gold = PURE_YELLOW, white = WHITE;
    const Rgb steel = rgb(200, 200, 215), steel_dark = rgb(120, 120, 140), wood = rgb(130, 80, 30);
    // Each suit dresses its court in its own colour so the twelve cards tell apart at a glance.
    const CourtColours robes[4] = {{rgb(0, 150, 60), rgb(0, 90, 35)},
                                   {rgb(240, 120, 0), rgb(170, 70, 0)},
                                   {PURE_RED, rgb(160, 0, 0)},
                                   {rgb(0, 70, 210), rgb(0, 35, 130)}};
    const CourtColours c = robes[suit];
    const int top = FRAME_T + 1, mid = CARD_H / 2;
    const int X1 = FRAME_L + 1, X2 = FRAME_R - 1;
    const double cx = 35.5;
    const int ix = 35;   // the middle column

    // Shoulders and robe, outlined by painting them black first and one pixel smaller in colour.
    Shape body = polygon({{cx - 8, 29}, {cx + 8, 29}, {cx + 18, 38}, {cx + 18, 49}, {cx - 18, 49}, {cx - 18, 38}});
    Shape shoulders = ellipse(cx, 37, 17.5, 8);
    Shape figure = [&](double x, double y) { return y >= 28 && (body(x, y) || shoulders(x, y)); };
    Shape inner = [&](double x, double y) { return figure(x - 1, y) && figure(x + 1, y) && figure(x, y - 1); };
    img.fill_shape(figure, outline, X1, 27, X2, mid - 1, false);
    img.fill_shape(inner, c.robe, X1, 27, X2, mid - 1, false);
    // Folds and a scatter of gold studs on the robe.
    img.line(ix - 13, 38, ix - 10, mid - 1, c.robe_dark);
    img.line(ix + 13, 38, ix + 10, mid - 1, c.robe_dark);
    for (int y = 40; y < mid; y += 4)
        for (int x = ix - 15 + (y / 4) % 2 * 2; x <= ix + 15; x += 4)
            if (std::abs(x - ix) > 5 && inner(x + 0.5, y + 0.5) && inner(x + 1.5, y + 0.5) && inner(x - 0.5, y + 0.5)) img.set(x, y, gold);
    // Gold band down the front, edged in black, with buttons.
    img.rect_fill(ix - 2, 31, ix + 2, mid - 1, gold);
    img.vline(ix - 3, 31, mid - 1, outline);
    img.vline(ix + 3, 31, mid - 1, outline);
    for (int y = 35; y < mid; y += 4) img.set(ix, y, outline);

    // Collar: ermine for the king and queen, a plain gold one for the jack.
    Shape collar = [&](double x, double y) { return ellipse(cx, 29.5, 9.5, 3.5)(x, y) && y > 27; };
    img.fill_shape(collar, outline, X1, 25, X2, 34, false);
    img.fill_shape([&](double x, double y) { return collar(x - 1, y) && collar(x + 1, y) && collar(x, y + 1) && collar(x, y - 1); },
                   rank == 10 ? gold : white, X1, 25, X2, 34, false);
    if (rank != 10)
        for (int x = ix - 6; x <= ix + 6; x += 3) img.set(x, 30, outline);

    // Head.
    img.fill_shape(ellipse(cx, 20.5, 7.0, 8.0), outline, X1, top, X2, 30, false);
    img.fill_shape(ellipse(cx, 20.5, 6.0, 7.0), skin, X1, top, X2, 30, false);

    // Hand on the viewer's right, holding the card's emblem.
    auto hand = [&](double hx, double hy) {
        img.fill_shape(ellipse(hx, hy, 2.6, 2.3), outline, X1, 25, X2, mid - 1, false);
        img.fill_shape(ellipse(hx, hy, 1.7, 1.4), skin, X1, 25, X2, mid - 1, false);
    };

    switch (rank) {
    case 12: {   // king: crown, white beard, sword
        img.fill_shape(polygon({{cx - 6.5, 21}, {cx + 6.5, 21}, {cx + 5.5, 27}, {cx, 30.5}, {cx - 5.5, 27}}), white, X1, 18, X2, 31, false);
        img.hline(ix - 2, ix + 2, 24, rgb(200, 60, 60));
        img.fill_shape(polygon({{cx - 7, 15}, {cx - 7.5, 6.5}, {cx - 3.5, 10.5}, {cx, 5.5}, {cx + 3.5, 10.5}, {cx + 7.5, 6.5}, {cx + 7, 15}}),
                       gold, X1, top - 2, X2, 16, false);
        img.hline(ix - 6, ix + 6, 15, outline);
        img.hline(ix - 6, ix + 6, 13, c.robe_dark);
        img.set(ix, 8, PURE_RED);
        img.set(ix - 4, 11, PURE_RED);
        img.set(ix + 4, 11, PURE_RED);
        // Sword held upright.
        img.fill_shape(polygon({{48.5, top + 0.5}, {50.5, top + 3.0}, {50.5, 31}, {47.5, 31}, {47.5, top + 3.0}}), steel, X1, top, X2, 32, false);
        img.vline(49, top + 3, 30, steel_dark);
        img.hline(45, 53, 32, gold);
        img.hline(45, 53, 33, outline);
        hand(49, 36);
        break;
    }
    case 11: {   // queen: golden hair, small crown, a flower
        img.fill_shape([&](double x, double y) { return ellipse(cx, 21, 9, 10)(x, y) && !ellipse(cx, 22.5, 6.0, 7.2)(x, y) && y < 31; },
                       gold, X1, top, X2, 31, false);
        img.fill_shape(polygon({{cx - 5, 13}, {cx - 5, 8.5}, {cx - 2.5, 11}, {cx, 7}, {cx + 2.5, 11}, {cx + 5, 8.5}, {cx + 5, 13}}),
                       gold, X1, top - 1, X2, 14, false);
        img.hline(ix - 4, ix + 4, 12, outline);
        img.set(ix, 9, c.robe_dark);
        img.hline(ix - 1, ix + 1, 25, PURE_RED);
        // Flower on a stem.
        img.line(49, 22, 49, 34, rgb(0, 130, 0));
        img.set(50, 27, rgb(0, 130, 0));
        img.set(51, 26, rgb(0, 130, 0));
        img.fill_shape(ellipse(49.5, 19.5, 3.3, 3.3), c.robe_dark, X1, top, X2, 26, false);
        img.fill_shape(ellipse(49.5, 19.5, 1.2, 1.2), gold, X1, top, X2, 26, false);
        hand(49, 36);
        break;
    }
    default: {   // jack: feathered cap, a halberd
        img.fill_shape([&](double x, double y) { return ellipse(cx, 14.5, 8.5, 5.5)(x, y) && y < 17; }, c.robe_dark, X1, top, X2, 17, false);
        img.hline(ix - 7, ix + 7, 16, gold);
        img.hline(ix - 6, ix + 6, 17, outline);
        img.fill_shape(polygon({{cx - 2, 12}, {cx - 8.5, 7}, {cx - 5, 13}}), gold, X1, top, X2, 14, false);
        img.hline(ix - 1, ix + 1, 25, rgb(190, 60, 60));
        // Halberd: a shaft with an axe head.
        img.vline(49, top + 5, 40, wood);
        img.fill_shape(polygon({{49, top + 0.0}, {51, top + 5.0}, {47, top + 5.0}}), steel, X1, top, X2, top + 6, false);
        img.fill_shape(polygon({{50, top + 6.0}, {54, top + 4.0}, {54, top + 12.0}, {50, top + 10.0}}), steel, X1, top, X2, top + 13, false);
        img.vline(53, top + 5, top + 11, steel_dark);
        hand(49, 36);
        break;
    }
    }
    // Eyes and brows last, so no headwear covers them.
    img.set(ix - 3, 20, outline);
    img.set(ix + 2, 20, outline);
    img.hline(ix - 4, ix - 2, 18, rank == 11 ? rgb(170, 120, 0) : rgb(110, 70, 30));
    img.hline(ix + 1, ix + 3, 18, rank == 11 ? rgb(170, 120, 0) : rgb(110, 70, 30));
    img.set(ix, 22, rgb(210, 150, 120));
}

Image court_card(int rank, int suit, Rgb ink)
{
    Image img = blank_card();
    paint_court_half(img, rank, suit);
    // Clear the notch: headwear reaching into it would touch the index's suit.
    img.rect_fill(FRAME_L, FRAME_T, NOTCH_X, NOTCH_Y, WHITE);
    // The lower half is the upper half turned around, as on the classic double-headed cards.
    const int mid = CARD_H / 2;
    img.paste(img, FRAME_L, FRAME_T, FRAME_L, mid, FRAME_R - FRAME_L + 1, mid - FRAME_T, true);
    // The frame, drawn as its top-left half and the same turned around.
    const int turn_x = CARD_W - 1, turn_y = CARD_H - 1;
    for (int turned = 0; turned < 2; ++turned) {
        auto x = [&](int v) { return turned ? turn_x - v : v; };
        auto y = [&](int v) { return turned ? turn_y - v : v; };
        img.hline(x(NOTCH_X), x(FRAME_R), y(FRAME_T), ink);
        img.vline(x(FRAME_L), y(NOTCH_Y), y(FRAME_B), ink);
        img.hline(x(FRAME_L), x(NOTCH_X), y(NOTCH_Y), ink);
        img.vline(x(NOTCH_X), y(FRAME_T), y(NOTCH_Y), ink);
    }
    return img;
}

}  // namespace

Image make_card_face(int code, FontSet &fonts)
{
    const int rank = code / 4, suit = code % 4;
    const Rgb ink = is_red_suit(suit) ? PURE_RED : PURE_BLACK;
    Image img = rank >= 10 ? court_card(rank, suit, ink) : blank_card();
    if (rank == 0) {
        // The ace of spades traditionally carries the large ornate pip.
        double w = suit == SPADES ? 34 : 26, h = suit == SPADES ? 38 : 30;
        paint_suit(img, suit, 35.5, 48.0, w, h, ink);
        if (suit == SPADES) paint_suit(img, suit, 35.5, 46.5, 12, 13, WHITE, false, true);
        if (suit == SPADES) paint_suit(img, suit, 35.5, 46.5, 8, 9, ink, false, true);
    } else if (rank < 10) {
        for (const Pip &p : pip_layout(rank)) paint_suit(img, suit, p.x, p.y, PIP_W, PIP_H, ink, p.y > ROW_MID);
    }
    paint_index(img, rank, suit, ink, fonts);
    return img;
}

// ---- backs --------------------------------------------------------------------------------

namespace {

struct BackStyle {
    int pattern;
    Rgb dark, light;
};

// Variant 0 is the game's own back; the rest are spares in other colours and patterns.
const BackStyle BACK_STYLES[18] = {
    {0, rgb(20, 50, 150), rgb(110, 150, 230)},  {0, rgb(150, 20, 30), rgb(235, 110, 110)},
    {1, rgb(16, 90, 40), rgb(120, 200, 130)},   {2, rgb(70, 30, 120), rgb(170, 130, 220)},
    {3, rgb(0, 90, 110), rgb(90, 200, 210)},    {4, rgb(160, 70, 0), rgb(250, 190, 90)},
    {5, rgb(30, 30, 60), rgb(200, 200, 240)},   {6, rgb(110, 0, 60), rgb(230, 120, 170)},
    {1, rgb(140, 20, 20), rgb(240, 200, 60)},   {2, rgb(0, 70, 140), rgb(120, 190, 250)},
    {3, rgb(60, 90, 20), rgb(190, 220, 110)},   {4, rgb(20, 60, 110), rgb(130, 180, 230)},
    {5, rgb(90, 20, 20), rgb(240, 170, 150)},   {6, rgb(20, 80, 80), rgb(150, 220, 200)},
    {7, rgb(30, 40, 130), rgb(240, 240, 250)},  {7, rgb(150, 30, 30), rgb(250, 240, 230)},
    {0, rgb(40, 40, 40), rgb(160, 160, 160)},   {4, rgb(100, 50, 140), rgb(220, 180, 250)},
};

bool back_ink(int pattern, int x, int y)
{
    switch (pattern) {
    case 0: return (x + y) % 6 == 0 || (x - y + 600) % 6 == 0;                // fine lattice
    case 1: return (x / 4 + y / 4) % 2 == 0;                                    // checks
    case 2: return ((x + 300) % 8 - 4) * ((x + 300) % 8 - 4) + (y % 8 - 4) * (y % 8 - 4) < 6;   // dots
    case 3: return (x + y) % 7 < 3;                                             // stripes
    case 4: {                                                                   // concentric diamonds
        int d = std::abs(x - 32) + std::abs(y - 45);
        return d % 6 < 3;
    }
    case 5: return (y + static_cast<int>(std::lround(2.5 * std::sin(x * 0.45)))) % 6 < 2;   // waves
    case 6: {                                                                   // scales
        int cy = (y / 6) * 6, cx = (x + ((y / 6) % 2) * 4) / 8 * 8 - ((y / 6) % 2) * 4 + 4;
        int dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy >= 16 && dx * dx + dy * dy < 26;
    }
    default: {                                                                  // plaid
        bool v = x % 12 < 3, h = y % 12 < 3;
        return v || h;
    }
    }
}

}  // namespace

Image make_card_back(int variant)
{
    const BackStyle &s = BACK_STYLES[variant % 18];
    Image img = blank_card();
    // White margin around the pattern, with a thin coloured rule.
    const int l = 4, t = 4, r = CARD_W - 5, b = CARD_H - 5;
    img.rect(l - 1, t - 1, r + 1, b + 1, s.dark);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            bool ink = back_ink(s.pattern, x - l, y - t);
            img.set(x, y, ink ? s.light : s.dark);
        }
    if (s.pattern == 7) {
        // Plaid reads better with a second, thinner crossing colour.
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                if ((x - l) % 12 == 7 || (y - t) % 12 == 7) img.set(x, y, mix(s.dark, s.light, 0.5));
    }
    // A medallion in the middle: a diamond outlined in the light colour.
    auto diamond = [](double cx, double cy, double rx, double ry) {
        return [=](double x, double y) { return std::fabs(x - cx) / rx + std::fabs(y - cy) / ry <= 1.0; };
    };
    img.fill_shape(diamond(35.5, 48, 15, 20), s.light, 15, 25, 56, 71, true);
    img.fill_shape(diamond(35.5, 48, 12.5, 17), s.dark, 15, 25, 56, 71, true);
    img.fill_shape(diamond(35.5, 48, 6, 8), s.light, 15, 25, 56, 71, true);
    return img;
}
