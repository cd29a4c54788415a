// SPDX-License-Identifier: MIT
// The push button maker: its region in screen coordinates with the caller's id, the raised
// look drawn into the window image, the label font, and modes that make nothing.
#include "../gui/interface_fixture.h"

#include "gui/buttons.h"

using namespace ui;

namespace {

constexpr int SENTINEL = 7;   // a colour value no button part uses in the 32-bit mode

// Ok is made through make_control in CONTROL_BUTTON mode and keeps the id already written into the
// next free region (77). Cancel is made through make_button, which is given its id (78). The
// region takes the window origin plus the local frame position: 285 + 40 = 325 and 215 + 125 = 340
// for Ok, and 285 + 120 = 405 for Cancel.
TEST_F(Interface, ButtonRegionAndLook)
{
    ASSERT_TRUE(open_dialog_window(285, 215, 230, 170));
    Bitmap image(230, 170);
    // Clearing to SENTINEL means any pixel that differs afterwards was drawn by one of the two
    // makers.
    clear_to_color(image.b, SENTINEL);
    const int first = region_count;
    regions[region_count].id = 77;
    make_control(image.b, "Ok", 67, 130, 40, 125, 70, 25, CONTROL_BUTTON);
    make_button(image.b, "Cancel", 132, 130, 120, 125, 70, 25, 78);

    ASSERT_EQ(region_count, first + 2);
    const Region &ok = regions[first];
    EXPECT_EQ(ok.kind, REGION_BUTTON);
    EXPECT_EQ(ok.code, INTERFACE_CODE);
    EXPECT_EQ(ok.id, 77) << "the id the caller wrote first";
    EXPECT_EQ(ok.x, 325);
    EXPECT_EQ(ok.y, 340);
    EXPECT_EQ(ok.w, 70);
    EXPECT_EQ(ok.h, 25);
    EXPECT_EQ(ok.pressed, 0);
    EXPECT_EQ(ok.aux, 0);
    EXPECT_EQ(ok.enabled, 0);
    EXPECT_EQ(regions[first + 1].id, 78);
    EXPECT_EQ(regions[first + 1].x, 405);
    EXPECT_EQ(hover_position(first), 0) << "buttons are not in the hover list";

    // 71 x 26 pixels of the image, nothing outside.
    int drawn = 0;
    // The scan stops at x 117, so Cancel, which starts at local x 120, stays out of the count. Ok
    // covers x 40..110 and y 125..150: its width and height plus one pixel each, 71 x 26.
    for (int y = 100; y < 170; y++)
        for (int x = 0; x < 118; x++)
            if (getpixel(image.b, x, y) != SENTINEL) {
                drawn++;
                EXPECT_TRUE(x >= 40 && x <= 110 && y >= 125 && y <= 150) << x << "," << y;
            }
    EXPECT_EQ(drawn, 71 * 26);
    struct Probe {
        int x, y, colour;
        const char *what;
    };
    // The outer ring is black on the bottom and right and white on the top and left, with the
    // bottom row winning at (40,150). The inner ring is light at the top-left and shadow at the
    // bottom-right. The rest is face.
    const Probe probes[] = {
        {40, 150, 0, "bottom edge"},       {110, 125, 0, "right edge"},
        {41, 149, col_shadow, "inner bottom"}, {109, 126, col_shadow, "inner right"},
        {40, 125, col_white, "top-left"},  {40, 149, col_white, "left edge"},
        {41, 126, col_light, "inner top-left"}, {60, 140, col_face, "face"},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(getpixel(image.b, p.x, p.y), p.colour) << p.what;
    EXPECT_TRUE(shows_text(image.b, 67, 130, "Ok", 0));
    EXPECT_TRUE(shows_text(image.b, 132, 130, "Cancel", 0));
}

TEST_F(Interface, BrowserButtonsUseTheListFont)
{
    ASSERT_TRUE(open_dialog_window(100, 100, 300, 200));
    // With browser_open set, the label is checked against list_font(). It is cleared at the end so
    // later tests see the default font.
    browser_open = 1;
    Bitmap image(300, 200);
    clear_to_color(image.b, col_face);
    make_button(image.b, "Select", 20, 20, 10, 15, 70, 25, 41);
    EXPECT_TRUE(shows_text(image.b, 20, 20, "Select", 0, list_font()));
    browser_open = 0;
}

TEST_F(Interface, OtherModesMakeNothing)
{
    ASSERT_TRUE(open_dialog_window(100, 100, 300, 200));
    Bitmap image(300, 200);
    clear_to_color(image.b, SENTINEL);
    const int count = region_count;
    // Neither 0 nor the codes 600 and 602 add a region or change any of the 300 x 200 pixels.
    for (int mode : {0, 600, 602})
        make_control(image.b, "x", 20, 20, 10, 15, 70, 25, mode);
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(count_colour(image.b, 0, 0, 300, 200, SENTINEL), 300 * 200);
}

} // namespace
