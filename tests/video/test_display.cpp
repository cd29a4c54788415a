// SPDX-License-Identifier: MIT
// The canvas on a screen of any size: the size a window opens at, the view a window of any size
// gets, the enlarged copy of changed rectangles (whole pixels at whole factors at every colour
// depth, smooth between them), and the mouse mapped back to the canvas.
#include "support/headless.h"

#include "game/board.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/render.h"
#include "table/screen.h"
#include "table/start.h"
#include "video/display.h"
#include "video/pointer.h"
#include "video/system.h"

#include <algorithm>
#include <cmath>

namespace {

TEST(WindowSize, StartSizeFromSettingScreenAndMemory)
{
    struct Case {
        double setting;
        Size remembered, usable, window;
        bool lowered;
        const char *why;
    };
    const Case cases[] = {
        {0, {0, 0}, {1920, 1080}, {1296, 972}, false, "90% of 1080 is 972 lines, 4:3 of it"},
        {0, {0, 0}, {1366, 768}, {920, 690}, false, "691.2 lines, in steps of 4x3"},
        {0, {0, 0}, {1920, 1040}, {1248, 936}, false, "a panel leaves 1040 lines: 936"},
        {0, {0, 0}, {2560, 1440}, {1728, 1296}, false, "1296 lines"},
        {0, {0, 0}, {3840, 2160}, {2592, 1944}, false, "1944 lines"},
        {0, {0, 0}, {1024, 768}, {920, 690}, false, "the width decides: 921.6 columns"},
        {0, {0, 0}, {800, 600}, {800, 600}, false, "never below the canvas"},
        {0, {0, 0}, {0, 0}, {800, 600}, false, "usable area unknown"},
        {0, {0, 0}, {1778, 1334}, {1600, 1200}, false, "90% is 1600.2 x 1200.6: twice fits"},
        {0, {0, 0}, {1777, 1334}, {1596, 1197}, false, "90% of 1777 is 1599.3: a step less"},
        {1, {0, 0}, {1920, 1080}, {800, 600}, false, "1 keeps the canvas's own size"},
        {2, {0, 0}, {2560, 1440}, {1600, 1200}, false, "a whole factor that fits"},
        {1.5, {0, 0}, {1920, 1080}, {1200, 900}, false, "a decimal factor"},
        {1.62, {0, 0}, {1920, 1080}, {1296, 972}, false, "1.62 is 324 steps exactly"},
        {1.8, {0, 0}, {1920, 1080}, {1440, 1080}, false, "exactly the usable height fits"},
        {2, {0, 0}, {1920, 1080}, {1296, 972}, true, "1200 lines do not fit 1080: lowered"},
        {4, {0, 0}, {2560, 1440}, {1728, 1296}, true, "3200 wide does not fit"},
        {2, {1000, 750}, {1920, 1080}, {1000, 750}, false, "a size the player gave wins"},
        {0, {1111, 700}, {1920, 1080}, {1111, 700}, false, "any shape the player gave"},
        {0, {2500, 1400}, {1920, 1080}, {1920, 1080}, false, "a remembered size the screen "
                                                               "no longer holds is cut to it"},
        {0, {640, 480}, {1920, 1080}, {1296, 972}, false, "below the canvas: no size"},
    };
    for (const Case &c : cases) {
        const StartSize s = window_start_size(c.setting, c.remembered, c.usable, 800, 600);
        EXPECT_EQ(s.window, c.window) << c.why << ": " << s.window.w << "x" << s.window.h;
        EXPECT_EQ(s.lowered, c.lowered) << c.why;
    }
    EXPECT_EQ(window_start_size(0, {0, 0}, {2560, 1440}, 648, 520).window, (Size{1539, 1235}))
        << "a custom canvas keeps its own shape: 81x65 steps";
}

TEST(WindowSize, ViewFillsWhatTheWindowAllows)
{
    headless_setup(32);
    set_display(800, 600, 800, 600);
    struct Case {
        Size window, most, view;
        const char *why;
    };
    const Case cases[] = {
        {{1920, 1080}, {1440, 1080}, {1440, 1080}, "full screen: 1.8 times"},
        {{1920, 1181}, {1440, 1080}, {1440, 1080}, "never beyond the screen bitmap"},
        {{1000, 750}, {1440, 1080}, {1000, 750}, "a 4:3 window is filled"},
        {{1001, 900}, {1440, 1080}, {1000, 750}, "the narrow side decides"},
        {{800, 600}, {1440, 1080}, {800, 600}, "the canvas's own size"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view_in_window(c.window, c.most), c.view) << c.why;
    headless_setup(8);
    set_display(800, 600, 800, 600);
    EXPECT_FALSE(smooth_scaling());
    EXPECT_EQ(view_in_window({1920, 1080}, {1440, 1080}), (Size{800, 600}))
        << "8 bits keep to the largest whole factor";
    EXPECT_EQ(view_in_window({1700, 1300}, {2400, 1800}), (Size{1600, 1200}));
    release_display();
    headless_setup(32);
}

// A headless program whose screen is the canvas shown at vw x vh.
class Scaled {
public:
    Scaled(int depth, int vw, int vh)
    {
        headless_setup(depth);
        canvas_screen_ = screen;
        screen = create_bitmap(vw, vh);
        clear_to_color(screen, makecol(1, 2, 3));
        ok_ = set_display(800, 600, vw, vh);
    }
    ~Scaled()
    {
        release_display();
        destroy_bitmap(screen);
        screen = canvas_screen_;
    }
    Scaled(const Scaled &) = delete;
    Scaled &operator=(const Scaled &) = delete;
    bool ok() const { return ok_; }

private:
    BITMAP *canvas_screen_;
    bool ok_ = false;
};

TEST(ScaledPresentation, ChangedRectangleBecomesWholePixelBlocksAtEveryDepth)
{
    for (int depth : {8, 15, 16, 24, 32}) {
        for (int f : {2, 3}) {
            Scaled s(depth, 800 * f, 600 * f);
            ASSERT_TRUE(s.ok()) << depth << " bpp x" << f;
            EXPECT_EQ(display_factor, f);
            // A checked pattern with neighbours of different colours: a block that took a
            // neighbour's colour, or a shifted block, shows at once.
            const int colours[4] = {makecol(255, 0, 0), makecol(0, 0, 255), makecol(255, 255, 255),
                                    makecol(0, 0, 0)};
            for (int y = 0; y < 600; y++)
                for (int x = 0; x < 800; x++)
                    putpixel(back_buffer, x, y, colours[(x + 2 * y) % 4]);
            const int bg = getpixel(screen, 0, 0);
            present_area(back_buffer, 101, 50, 7, 5);
            for (int y = 48 * f; y < 57 * f; y++)
                for (int x = 99 * f; x < 110 * f; x++) {
                    const int cx = x / f, cy = y / f;
                    const bool inside = cx >= 101 && cx < 108 && cy >= 50 && cy < 55;
                    ASSERT_EQ(getpixel(screen, x, y),
                              inside ? getpixel(back_buffer, cx, cy) : bg)
                        << depth << " bpp x" << f << " at " << x << "," << y;
                }
        }
    }
}

TEST(ScaledPresentation, RectanglesReachingPastTheCanvasAreCut)
{
    Scaled s(32, 1600, 1200);
    ASSERT_TRUE(s.ok());
    clear_to_color(back_buffer, makecol(0, 120, 0));
    // The pointer may stand at the canvas's edge with its rectangle beyond it.
    present_area(back_buffer, 795, 590, 14, 27);
    present_area(back_buffer, -5, -3, 10, 10);
    EXPECT_EQ(pixel_rgb(screen, 1599, 1199), (Rgb{0, 120, 0}));
    EXPECT_EQ(pixel_rgb(screen, 1590, 1180), (Rgb{0, 120, 0})) << "its first block";
    EXPECT_EQ(pixel_rgb(screen, 0, 0), (Rgb{0, 120, 0}));
    EXPECT_EQ(pixel_rgb(screen, 9, 13), (Rgb{0, 120, 0}));
    EXPECT_EQ(pixel_rgb(screen, 10, 0), (Rgb{1, 2, 3})) << "nothing beyond the rectangle";
    EXPECT_EQ(pixel_rgb(screen, 1589, 1179), (Rgb{1, 2, 3}));
}

// Between whole factors every canvas column comes out about equally wide: a one-pixel white
// line on black carries the same light wherever it falls, where nearest-neighbour enlarging
// gives some lines one screen column and others two.
TEST(ScaledPresentation, FractionalFactorIsEvenAtTheDepthsThatBlend)
{
    for (int depth : {15, 16, 24, 32}) {
        Scaled s(depth, 1296, 972);   // 1.62 times
        ASSERT_TRUE(s.ok()) << depth;
        EXPECT_EQ(display_factor, 0);
        clear_to_color(back_buffer, makecol(0, 0, 0));
        for (int x = 110; x < 700; x += 7)
            vline(back_buffer, x, 0, 599, makecol(255, 255, 255));
        present_area(back_buffer, 0, 0, 800, 600);
        const double ideal = 255 * 1.62;
        for (int x = 110; x < 700; x += 7) {
            // The columns around the line's place on the screen.
            double sum = 0;
            const int from = (int)std::floor((x - 2) * 1.62), to = (int)std::ceil((x + 3) * 1.62);
            for (int m = from; m <= to; m++)
                sum += pixel_rgb(screen, m, 400).g;
            EXPECT_NEAR(sum, ideal, ideal * 0.12) << depth << " bpp, the line at " << x;
        }
        EXPECT_EQ(pixel_rgb(screen, 1295, 971), (Rgb{0, 0, 0}))
            << "the edges repeat the canvas's edge, not transparent black";
    }
}

// A changed rectangle redrawn alone must give what a redraw of the whole canvas gives: its
// blends read the canvas pixels around it, which must be taken in.
TEST(ScaledPresentation, FractionalRectanglesMatchAWholeRedraw)
{
    Scaled s(32, 1296, 972);
    ASSERT_TRUE(s.ok());
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            putpixel(back_buffer, x, y, makecol((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
    present_area(back_buffer, 0, 0, 800, 600);
    Bitmap before(32, 1296, 972);
    blit(screen, before, 0, 0, 0, 0, 1296, 972);
    // Card-sized rectangles at odd places, changed and shown one by one.
    for (int i = 0; i < 20; i++) {
        const int x = 13 + 37 * i, y = 7 + 23 * i;
        rectfill(back_buffer, x, y, x + 70, y + 95, makecol(200, 30 + 10 * i, 90));
        present_area(back_buffer, x, y, 71, 96);
    }
    Bitmap partial(32, 1296, 972);
    blit(screen, partial, 0, 0, 0, 0, 1296, 972);
    present_area(back_buffer, 0, 0, 800, 600);
    EXPECT_TRUE(same_area(partial, 0, 0, screen, 0, 0, 1296, 972));
    EXPECT_FALSE(same_area(partial, 0, 0, before, 0, 0, 1296, 972)) << "the rectangles were shown";
}

// Every hit box at 1.62 times: a box filled white on black is shown smooth, and each screen
// pixel along its edges must map into the box exactly when it shows more of the box than of
// what lies beside it. Checked along each axis on its own, so corners blend with nothing.
TEST(ScaledPresentation, EveryHitBoxEdgeMapsWhereItIsSeen)
{
    Scaled s(32, 1296, 972);
    ASSERT_TRUE(s.ok());
    compose_screen(0);   // menu titles and the close box
    special_deal = 1;    // no statistics file
    reset_game();
    special_deal = 0;
    deal_ms(1);
    lay_out_deal();      // every card and empty cascade
    ASSERT_GT(region_count, 50);
    const int white = makecol(255, 255, 255), black = makecol(0, 0, 0);
    int checked = 0;
    for (int r = 0; r < region_count; r++) {
        const Region &g = regions[r];
        if (g.w <= 0 || g.h <= 0)
            continue;
        // Across: a band of the box's columns, all rows.
        clear_to_color(back_buffer, black);
        rectfill(back_buffer, g.x, 0, g.x + g.w - 1, 599, white);
        present_area(back_buffer, 0, 0, 800, 600);
        for (int edge : {g.x, g.x + g.w}) {
            for (int m = std::max(0, screen_x_of(edge) - 4);
                 m <= std::min(1295, screen_x_of(edge) + 4); m++) {
                const int c = canvas_x(m);
                const int light = pixel_rgb(screen, m, 486).g;
                // A middle that falls on the boundary itself shows both halves alike.
                if (std::abs(2 * light - 255) < 8)
                    continue;
                const bool seen = light > 127;
                ASSERT_EQ(c >= g.x && c < g.x + g.w, seen)
                    << "region " << r << " column " << m << " maps to " << c;
                checked++;
            }
        }
        // Down: a band of the box's rows, all columns.
        clear_to_color(back_buffer, black);
        rectfill(back_buffer, 0, g.y, 799, g.y + g.h - 1, white);
        present_area(back_buffer, 0, 0, 800, 600);
        for (int edge : {g.y, g.y + g.h}) {
            for (int m = std::max(0, screen_y_of(edge) - 4);
                 m <= std::min(971, screen_y_of(edge) + 4); m++) {
                const int c = canvas_y(m);
                const int light = pixel_rgb(screen, 648, m).g;
                // A middle that falls on the boundary itself shows both halves alike.
                if (std::abs(2 * light - 255) < 8)
                    continue;
                const bool seen = light > 127;
                ASSERT_EQ(c >= g.y && c < g.y + g.h, seen)
                    << "region " << r << " row " << m << " maps to " << c;
                checked++;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(ScaledPresentation, MouseMapsBackToCanvasPixels)
{
    struct Case {
        int vw, vh, mx, my, cx, cy;
        const char *why;
    };
    const Case cases[] = {
        {2400, 1800, 0, 0, 0, 0, "corner"},
        {2400, 1800, 2, 2, 0, 0, "the last screen pixel of canvas pixel 0"},
        {2400, 1800, 3, 5, 1, 1, "the first of canvas pixel 1"},
        {2400, 1800, 1202, 901, 400, 300, "the middle"},
        {2400, 1800, 2399, 1799, 799, 599, "the far corner"},
        // 1.62: canvas pixel 13 covers screen 21.06 .. 22.68, so 21 and 22 have their
        // middles in it.
        {1296, 972, 21, 21, 13, 13, "pixel middles at 21.5 / 1.62 = 13.27"},
        {1296, 972, 20, 20, 12, 12, "20.5 / 1.62 = 12.65"},
        {1296, 972, 1295, 971, 799, 599, "the far corner at 1.62"},
        {1572, 1179, 1571, 1178, 799, 599, "maximised on 1920x1200"},
        {1572, 1179, 785, 588, 399, 299, "785.5 * 800 / 1572 = 399.7, 588.5 / 1.965 = 299.5"},
    };
    for (const Case &c : cases) {
        Scaled s(32, c.vw, c.vh);
        ASSERT_TRUE(s.ok());
        set_mouse(c.mx, c.my);
        update_pointer();
        EXPECT_EQ(mouse_pos_x, c.cx) << c.why;
        EXPECT_EQ(mouse_pos_y, c.cy) << c.why;
        EXPECT_EQ(canvas_x(screen_x_of(c.cx)), c.cx) << c.why << ": the way back";
    }
    // The pointer is part of the canvas: drawn at the canvas position, shown enlarged.
    Scaled s(32, 2400, 1800);
    set_mouse(300 * 3 + 1, 200 * 3 + 2);
    update_pointer();
    EXPECT_EQ(pixel_rgb(screen, 900, 600 + 2 * 3), (Rgb{0, 0, 0})) << "the arrow's left edge";
    EXPECT_EQ(pixel_rgb(screen, 902, 608), (Rgb{0, 0, 0})) << "a whole block of it";
    EXPECT_EQ(pixel_rgb(screen, 903 + 2, 600 + 5 * 3), (Rgb{255, 255, 255})) << "its inside";
}

}   // namespace
