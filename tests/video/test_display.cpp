// SPDX-License-Identifier: MIT
// The canvas on a screen of any size: the factor a window or a full screen gets, the enlarged
// copy of changed rectangles at every colour depth, and the mouse divided back to the canvas.
#include "support/headless.h"

#include "video/display.h"
#include "video/pointer.h"
#include "video/system.h"

namespace {

TEST(DisplayFactor, WindowFitsNineTenthsOfTheScreen)
{
    struct Case {
        int setting, sw, sh, factor;
        const char *why;
    };
    const Case cases[] = {
        {0, 2560, 1440, 2, "1600x1200 fits 2304x1296, 2400 wide does not"},
        {0, 3840, 2160, 3, "2400x1800 fits 3456x1944"},
        {0, 1920, 1080, 1, "1200 high is more than 972"},
        {0, 1024, 768, 1, "the test server's screen"},
        {0, 1778, 1334, 2, "exactly 90% of 1778 is 1600.2: fits"},
        {0, 1777, 1334, 1, "90% of 1777 is 1599.3: does not"},
        {0, 7680, 4320, 4, "never beyond the largest fixed factor"},
        {0, 0, 0, 1, "screen size unknown"},
        {3, 1024, 768, 3, "a fixed factor is taken as it stands"},
        {1, 3840, 2160, 1, "1 keeps the canvas's own size"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window_factor(c.setting, c.sw, c.sh, 800, 600), c.factor) << c.why;
    EXPECT_EQ(window_factor(0, 2560, 1440, 648, 520), 2) << "a custom canvas: 1296x1040";
}

TEST(DisplayFactor, FullScreenTakesTheWholeScreen)
{
    struct Case {
        int sw, sh, factor;
    };
    const Case cases[] = {{1920, 1080, 1}, {1920, 1200, 2}, {2560, 1440, 2},
                          {3840, 2160, 3}, {640, 480, 1},   {9999, 9999, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(filling_factor(c.sw, c.sh, 800, 600), c.factor) << c.sw << "x" << c.sh;
}

// A headless program whose screen is the canvas enlarged f times.
class Scaled {
public:
    Scaled(int depth, int f)
    {
        headless_setup(depth);
        canvas_screen_ = screen;
        screen = create_bitmap(800 * f, 600 * f);
        clear_to_color(screen, makecol(1, 2, 3));
        ok_ = set_display(800, 600, f);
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
            Scaled s(depth, f);
            ASSERT_TRUE(s.ok()) << depth << " bpp x" << f;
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
    Scaled s(32, 2);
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

TEST(ScaledPresentation, MouseIsDividedBackToCanvasPixels)
{
    Scaled s(32, 3);
    ASSERT_TRUE(s.ok());
    struct Case {
        int mx, my, cx, cy;
        const char *why;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "corner"},
        {2, 2, 0, 0, "the last screen pixel of canvas pixel 0"},
        {3, 5, 1, 1, "the first of canvas pixel 1"},
        {1202, 901, 400, 300, "the middle"},
        {2399, 1799, 799, 599, "the far corner"},
    };
    for (const Case &c : cases) {
        set_mouse(c.mx, c.my);
        update_pointer();
        EXPECT_EQ(mouse_pos_x, c.cx) << c.why;
        EXPECT_EQ(mouse_pos_y, c.cy) << c.why;
    }
    // The pointer is part of the canvas: drawn at the canvas position, shown enlarged.
    set_mouse(300 * 3 + 1, 200 * 3 + 2);
    update_pointer();
    EXPECT_EQ(pixel_rgb(screen, 900, 600 + 2 * 3), (Rgb{0, 0, 0})) << "the arrow's left edge";
    EXPECT_EQ(pixel_rgb(screen, 902, 608), (Rgb{0, 0, 0})) << "a whole block of it";
    EXPECT_EQ(pixel_rgb(screen, 903 + 2, 600 + 5 * 3), (Rgb{255, 255, 255})) << "its inside";
}

}   // namespace
