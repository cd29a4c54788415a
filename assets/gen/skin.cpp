// SPDX-License-Identifier: MIT
// assets/gen/skin.cpp -- SONGBAY's skin: the 400 x 500 window background with everything that
// never moves drawn in, and below it the pictures of the controls the player lays over it.
//
// Every rectangle here is one the player copies by position, so the layout table is the
// contract: moving a picture means moving it in the player too.
#include "generators.h"

#include <cmath>

namespace {

// Places in the skin, (x, y, w, h); the window background is the top 400 x 500.
struct Box {
    int x, y, w, h;
    int r() const { return x + w - 1; }
    int b() const { return y + h - 1; }
};
//                          x    y    w    h
constexpr Box WINDOW      {  0,   0, 400, 500};
constexpr Box CLOSE       {385,   4,  11,  11};   // the hit box is 10 x 10 with strict edges
constexpr Box TIME_PANEL  { 10,  19, 123,  88};
constexpr Box DETAILS     {140,  17, 249,  95};
constexpr Box SEEK_STRIP  {  7, 117, 386,  16};
constexpr Box VOL_STRIP   {177, 140, 188,  12};
constexpr Box PAN_STRIP   {177, 153, 188,  12};
constexpr Box LIST_AREA   {  6, 169, 386, 324};
constexpr Box SCROLL_UP   {376, 170,  16,  16};
constexpr Box SCROLL_DOWN {376, 475,  16,  16};
constexpr Box TRACK       {376, 186,  16, 289};   // rows 186..474
constexpr Box ADD_AT      { 14, 147,  21,  19};
constexpr Box REMOVE_AT   { 40, 147,  21,  19};
constexpr Box PLAY_AT     { 80, 143,  25,  23};
constexpr Box PAUSE_AT    {111, 143,  25,  23};
constexpr Box STOP_AT     {142, 143,  25,  23};
// Control pictures below the window: normal and pressed (or variant) places.
constexpr Box ADD_PIC     {  6, 505,  21,  19}, ADD_DOWN    {  6, 530, 21, 19};
constexpr Box REMOVE_PIC  { 32, 505,  21,  19}, REMOVE_DOWN { 32, 530, 21, 19};
constexpr Box PLAY_PIC    { 60, 503,  25,  23}, PLAY_DOWN   { 60, 529, 25, 23};
constexpr Box PAUSE_PIC   { 91, 503,  25,  23}, PAUSE_DOWN  { 91, 529, 25, 23};
constexpr Box STOP_PIC    {122, 503,  25,  23}, STOP_DOWN   {122, 529, 25, 23};
constexpr Box SEEK_THUMB  {168, 503,  10,  16};
constexpr Box SLIDER_PIC  {154, 505,   7,  12}, SLIDER_MID  {154, 524,  7, 12};
constexpr Box UP_DOWN_PIC {184, 504,  16,  16}, DOWN_DOWN_PIC{184, 525, 16, 16};
constexpr int SKIN_W = 400, SKIN_H = 552;

// Colours of one rendering. The flat set uses only entries of Allegro's default palette, so
// the 8-bit skin keeps exactly these colours.
struct Palette {
    Rgb body_top, body_bottom, edge, bevel_light, bevel_dark;
    Rgb panel_top, panel_bottom, panel_edge, panel_light, panel_text;
    Rgb button_top, button_bottom, button_edge, button_light, button_shadow;
    Rgb play, pause, stop, add, remove, arrow;
    Rgb groove_dark, groove_light, title, face_dots, close;
};

const Palette HIGH = {
    rgb(78, 88, 120),  rgb(40, 46, 70),   rgb(12, 14, 22),    rgb(150, 162, 196), rgb(22, 26, 40),
    rgb(222, 236, 250), rgb(186, 208, 236), rgb(40, 52, 80),  rgb(240, 246, 255), rgb(46, 62, 104),
    rgb(238, 241, 247), rgb(178, 186, 204), rgb(14, 16, 26),  rgb(255, 255, 255), rgb(110, 118, 140),
    rgb(20, 150, 70),   rgb(40, 80, 170),   rgb(190, 40, 40), rgb(20, 140, 60),   rgb(190, 40, 40),
    rgb(30, 36, 56),
    rgb(14, 16, 26),    rgb(120, 132, 170), rgb(255, 255, 255), rgb(230, 230, 230), rgb(200, 50, 50),
};

const Palette FLAT = {
    rgb(56, 56, 113),   rgb(56, 56, 113),   rgb(0, 0, 0),       rgb(113, 113, 113), rgb(32, 32, 64),
    rgb(182, 218, 255), rgb(182, 218, 255), rgb(0, 0, 64),      rgb(255, 255, 255), rgb(0, 0, 113),
    rgb(202, 202, 202), rgb(202, 202, 202), rgb(0, 0, 0),       rgb(255, 255, 255), rgb(129, 129, 129),
    rgb(0, 170, 0),     rgb(0, 0, 170),     rgb(170, 0, 0),     rgb(0, 170, 0),     rgb(170, 0, 0),
    rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(113, 113, 113), rgb(255, 255, 255), rgb(202, 202, 202), rgb(170, 0, 0),
};

void bevel(Image &img, const Box &b, Rgb light, Rgb dark)
{
    img.hline(b.x, b.r(), b.y, light);
    img.vline(b.x, b.y, b.b(), light);
    img.hline(b.x, b.r(), b.b(), dark);
    img.vline(b.r(), b.y, b.b(), dark);
}

// A sunken panel: dark edge at the top left, light at the bottom right, filled inside.
void panel(Image &img, const Box &b, const Palette &p)
{
    img.vgradient(b.x, b.y, b.r(), b.b(), p.panel_top, p.panel_bottom);
    bevel(img, b, p.panel_edge, p.panel_light);
    bevel(img, Box{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, p.bevel_dark, p.panel_top);
}

enum Icon { ICON_ADD, ICON_REMOVE, ICON_PLAY, ICON_PAUSE, ICON_STOP, ICON_UP, ICON_DOWN };

void paint_icon(Image &img, Icon icon, double cx, double cy, const Palette &p)
{
    switch (icon) {
    case ICON_ADD:
        img.fill_shape([=](double x, double y) { return (std::fabs(x - cx) < 4.5 && std::fabs(y - cy) < 1.5) || (std::fabs(x - cx) < 1.5 && std::fabs(y - cy) < 4.5); },
                       p.add, static_cast<int>(cx) - 6, static_cast<int>(cy) - 6, static_cast<int>(cx) + 6, static_cast<int>(cy) + 6, false);
        break;
    case ICON_REMOVE:
        img.fill_shape([=](double x, double y) { return std::fabs(x - cx) < 4.5 && std::fabs(y - cy) < 1.5; }, p.remove,
                       static_cast<int>(cx) - 6, static_cast<int>(cy) - 6, static_cast<int>(cx) + 6, static_cast<int>(cy) + 6, false);
        break;
    case ICON_PLAY:
        img.fill_shape([=](double x, double y) { return x > cx - 4.5 && std::fabs(y - cy) < (cx + 6 - x) * 0.6; }, p.play,
                       static_cast<int>(cx) - 6, static_cast<int>(cy) - 7, static_cast<int>(cx) + 6, static_cast<int>(cy) + 7, false);
        break;
    case ICON_PAUSE:
        img.fill_shape([=](double x, double y) { return std::fabs(y - cy) < 5.5 && (std::fabs(x - cx + 3) < 1.6 || std::fabs(x - cx - 3) < 1.6); },
                       p.pause, static_cast<int>(cx) - 6, static_cast<int>(cy) - 7, static_cast<int>(cx) + 6, static_cast<int>(cy) + 7, false);
        break;
    case ICON_STOP:
        img.fill_shape([=](double x, double y) { return std::fabs(x - cx) < 5 && std::fabs(y - cy) < 5; }, p.stop,
                       static_cast<int>(cx) - 6, static_cast<int>(cy) - 6, static_cast<int>(cx) + 6, static_cast<int>(cy) + 6, false);
        break;
    case ICON_UP:
    case ICON_DOWN: {
        double dir = icon == ICON_UP ? -1 : 1;
        img.fill_shape([=](double x, double y) {
            double t = (y - cy) * dir;   // -2.5 at the base, +2.5 at the tip
            return t > -2.5 && t < 2.5 && std::fabs(x - cx) < (2.5 - t) * 1.0 + 0.5;
        }, p.arrow, static_cast<int>(cx) - 6, static_cast<int>(cy) - 5, static_cast<int>(cx) + 6, static_cast<int>(cy) + 5, false);
        break;
    }
    }
}

// A push button filling box b; pressed buttons look sunken with the icon one pixel down-right.
void button(Image &img, const Box &b, Icon icon, bool pressed, const Palette &p)
{
    if (pressed)
        img.vgradient(b.x, b.y, b.r(), b.b(), shade(p.button_bottom, 0.85), shade(p.button_top, 0.9));
    else
        img.vgradient(b.x, b.y, b.r(), b.b(), p.button_top, p.button_bottom);
    img.rect(b.x, b.y, b.r(), b.b(), p.button_edge);
    Box in{b.x + 1, b.y + 1, b.w - 2, b.h - 2};
    if (pressed)
        bevel(img, in, p.button_shadow, p.button_bottom);
    else
        bevel(img, in, p.button_light, p.button_shadow);
    double off = pressed ? 1.0 : 0.0;
    paint_icon(img, icon, b.x + b.w / 2.0 + off, b.y + b.h / 2.0 + off, p);
}

void seek_thumb(Image &img, const Box &b, const Palette &p)
{
    img.vgradient(b.x, b.y, b.r(), b.b(), p.button_top, p.button_bottom);
    img.rect(b.x, b.y, b.r(), b.b(), p.button_edge);
    bevel(img, Box{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, p.button_light, p.button_shadow);
    for (int y = b.y + 4; y <= b.b() - 4; y += 2) img.hline(b.x + 3, b.r() - 3, y, p.button_shadow);
}

void slider_thumb(Image &img, const Box &b, bool centred, const Palette &p)
{
    img.vgradient(b.x, b.y, b.r(), b.b(), p.button_top, p.button_bottom);
    img.rect(b.x, b.y, b.r(), b.b(), p.button_edge);
    img.vline(b.x + 1, b.y + 1, b.b() - 1, p.button_light);
    // The centred variant shows a green mark: volume or balance exactly in the middle.
    img.vline(b.x + 3, b.y + 2, b.b() - 2, centred ? p.play : p.button_shadow);
    if (centred) img.vline(b.x + 2, b.y + 3, b.b() - 3, p.play);
    if (centred) img.vline(b.x + 4, b.y + 3, b.b() - 3, p.play);
}

void groove(Image &img, int x1, int x2, int y, const Palette &p)
{
    img.hline(x1, x2, y, p.groove_dark);
    img.hline(x1, x2, y + 1, p.groove_dark);
    img.hline(x1, x2, y + 2, p.groove_light);
    img.vline(x2, y, y + 1, p.groove_light);
}

void arrow_button(Image &img, const Box &b, bool up, bool pressed, const Palette &p)
{
    img.rect_fill(b.x, b.y, b.r(), b.b(), p.button_top);
    img.rect(b.x, b.y, b.r(), b.b(), p.button_edge);
    if (pressed)
        bevel(img, Box{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, p.button_shadow, p.button_top);
    else
        bevel(img, Box{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, p.button_light, p.button_shadow);
    double off = pressed ? 1.0 : 0.0;
    paint_icon(img, up ? ICON_UP : ICON_DOWN, b.x + 8.0 + off, b.y + 8.0 + off, p);
}

}  // namespace

Image make_player_skin(FontSet &fonts, bool flat)
{
    const Palette &p = flat ? FLAT : HIGH;
    Image img(SKIN_W, SKIN_H, p.body_bottom);

    // Body with a raised edge, and a darker band behind the control pictures.
    img.vgradient(WINDOW.x, WINDOW.y, WINDOW.r(), WINDOW.b(), p.body_top, p.body_bottom);
    img.rect(WINDOW.x, WINDOW.y, WINDOW.r(), WINDOW.b(), p.edge);
    bevel(img, Box{1, 1, WINDOW.w - 2, WINDOW.h - 2}, p.bevel_light, p.bevel_dark);
    img.rect_fill(0, WINDOW.h, SKIN_W - 1, SKIN_H - 1, p.bevel_dark);

    // Title and close button.
    fonts.bold.set_pixels(11);
    fonts.bold.draw(img, 10, 13, "SONGBAY", p.title, flat);
    img.rect_fill(CLOSE.x, CLOSE.y, CLOSE.r(), CLOSE.b(), p.close);
    img.rect(CLOSE.x, CLOSE.y, CLOSE.r(), CLOSE.b(), p.edge);
    bevel(img, Box{CLOSE.x + 1, CLOSE.y + 1, CLOSE.w - 2, CLOSE.h - 2}, shade(p.close, 1.4), shade(p.close, 0.6));
    img.line(CLOSE.x + 3, CLOSE.y + 3, CLOSE.r() - 3, CLOSE.b() - 3, WHITE);
    img.line(CLOSE.x + 3, CLOSE.b() - 3, CLOSE.r() - 3, CLOSE.y + 3, WHITE);
    img.line(CLOSE.x + 4, CLOSE.y + 3, CLOSE.r() - 3, CLOSE.b() - 4, WHITE);
    img.line(CLOSE.x + 4, CLOSE.b() - 3, CLOSE.r() - 3, CLOSE.y + 4, WHITE);

    // Time panel: a note sign on the left; the player prints the time at (58, 56).
    panel(img, TIME_PANEL, p);
    fonts.sans.set_pixels(9);
    fonts.sans.draw(img, TIME_PANEL.x + 7, TIME_PANEL.y + 13, "ELAPSED", p.panel_text, flat);
    img.fill_shape([](double x, double y) {
        auto head = [](double x, double y, double cx, double cy) {
            double dx = (x - cx) / 4.2, dy = (y - cy) / 3.0;
            return dx * dx + dy * dy <= 1.0;
        };
        bool heads = head(x, y, 25, 74) || head(x, y, 41, 70);
        bool stems = (x > 28 && x < 30.2 && y > 50 && y < 74) || (x > 44 && x < 46.2 && y > 46 && y < 70);
        bool beam = x > 28 && x < 46.2 && y > 50 - (x - 28) * 4.0 / 18.0 - 0.0 && y < 54.5 - (x - 28) * 4.0 / 18.0;
        return heads || stems || beam;
    }, p.panel_text, TIME_PANEL.x + 4, TIME_PANEL.y + 20, TIME_PANEL.x + 45, TIME_PANEL.b() - 4, !flat);
    fonts.sans.draw(img, 58, 88, "min : sec", shade(p.panel_text, 1.5), flat);

    // Details panel: the player prints its four lines from (155, 26) down.
    panel(img, DETAILS, p);

    // Seek strip: a groove the thumb rides along, with ticks every tenth of the way.
    groove(img, SEEK_STRIP.x + 3, SEEK_STRIP.r() - 3, SEEK_STRIP.y + 7, p);
    for (int i = 0; i <= 10; ++i) {
        int x = SEEK_STRIP.x + 5 + (SEEK_STRIP.w - 11) * i / 10;
        img.vline(x, SEEK_STRIP.y + 1, SEEK_STRIP.y + 3, p.groove_light);
        img.vline(x, SEEK_STRIP.b() - 3, SEEK_STRIP.b() - 1, p.groove_light);
    }

    // Volume and pan strips with their labels to the right.
    groove(img, VOL_STRIP.x + 2, VOL_STRIP.r() - 2, VOL_STRIP.y + 5, p);
    // A rising wedge above the volume groove: louder to the right.
    for (int x = VOL_STRIP.x + 3; x <= VOL_STRIP.r() - 3; ++x) {
        int hgt = 1 + (x - VOL_STRIP.x) * 4 / VOL_STRIP.w;
        img.vline(x, VOL_STRIP.y + 4 - hgt, VOL_STRIP.y + 3, p.groove_light);
    }
    groove(img, PAN_STRIP.x + 2, PAN_STRIP.r() - 2, PAN_STRIP.y + 5, p);
    const int pan_mid = PAN_STRIP.x + 90 + 3;   // centre of the thumb at value 128
    img.vline(pan_mid, PAN_STRIP.y, PAN_STRIP.y + 3, p.groove_light);
    img.vline(PAN_STRIP.x + 3, PAN_STRIP.y + 1, PAN_STRIP.y + 3, p.groove_light);
    img.vline(PAN_STRIP.r() - 3, PAN_STRIP.y + 1, PAN_STRIP.y + 3, p.groove_light);
    fonts.sans.set_pixels(9);
    fonts.sans.draw(img, 369, VOL_STRIP.y + 10, "VOL", p.title, flat);
    fonts.sans.draw(img, 369, PAN_STRIP.y + 10, "PAN", p.title, flat);

    // The buttons as they first appear (the player also draws them there).
    button(img, ADD_AT, ICON_ADD, false, p);
    button(img, REMOVE_AT, ICON_REMOVE, false, p);
    button(img, PLAY_AT, ICON_PLAY, false, p);
    button(img, PAUSE_AT, ICON_PAUSE, false, p);
    button(img, STOP_AT, ICON_STOP, false, p);

    // Song list: white rows framed as a sunken field, and the scroll column with its arrows and
    // the same dotted track the player paints, so clearing the list restores an identical look.
    img.rect_fill(LIST_AREA.x, LIST_AREA.y, LIST_AREA.r(), LIST_AREA.b(), WHITE);
    img.hline(LIST_AREA.x, LIST_AREA.r(), LIST_AREA.y, p.bevel_dark);
    img.vline(LIST_AREA.x, LIST_AREA.y, LIST_AREA.b(), p.bevel_dark);
    img.hline(LIST_AREA.x, LIST_AREA.r(), LIST_AREA.b(), p.bevel_light);
    img.vline(LIST_AREA.x + 1, LIST_AREA.y + 1, LIST_AREA.b() - 1, p.button_shadow);
    img.hline(LIST_AREA.x + 1, SCROLL_UP.x - 1, LIST_AREA.y + 1, WHITE);
    img.vline(SCROLL_UP.x - 1, SCROLL_UP.y, SCROLL_DOWN.b() + 1, p.button_top);
    for (int y = TRACK.y; y <= TRACK.b(); ++y)
        for (int x = (y % 2 == 0) ? TRACK.x + 1 : TRACK.x; x <= TRACK.r(); x += 2) img.set(x, y, p.face_dots);
    arrow_button(img, SCROLL_UP, true, false, p);
    arrow_button(img, SCROLL_DOWN, false, false, p);
    img.hline(SCROLL_UP.x, SCROLL_UP.r(), SCROLL_DOWN.b() + 1, p.button_top);

    // Control pictures below the window.
    button(img, ADD_PIC, ICON_ADD, false, p);
    button(img, ADD_DOWN, ICON_ADD, true, p);
    button(img, REMOVE_PIC, ICON_REMOVE, false, p);
    button(img, REMOVE_DOWN, ICON_REMOVE, true, p);
    button(img, PLAY_PIC, ICON_PLAY, false, p);
    button(img, PLAY_DOWN, ICON_PLAY, true, p);
    button(img, PAUSE_PIC, ICON_PAUSE, false, p);
    button(img, PAUSE_DOWN, ICON_PAUSE, true, p);
    button(img, STOP_PIC, ICON_STOP, false, p);
    button(img, STOP_DOWN, ICON_STOP, true, p);
    seek_thumb(img, SEEK_THUMB, p);
    slider_thumb(img, SLIDER_PIC, false, p);
    slider_thumb(img, SLIDER_MID, true, p);
    arrow_button(img, UP_DOWN_PIC, true, true, p);
    arrow_button(img, DOWN_DOWN_PIC, false, true, p);
    return img;
}
