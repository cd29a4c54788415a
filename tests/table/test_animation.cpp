// SPDX-License-Identifier: MIT
// Card animation: the frame count for a distance and a speed, the jump with animation off,
// the card leaving no trace and giving back the strip of the card above it, and the pacing.
#include "game/table_fixture.h"

#include <chrono>

using namespace table;

namespace {

// Cascade 1 holds KH with 7C on it; 7C slides by (dx, dy) from its place.
int slide(int dx, int dy)
{
    // Rebuilt on every call, so each case starts 7C from cascade 1, row 1, whatever the case
    // before did.
    build({{{"KH 7C", "", "", "", "", "", "", ""}}, {}, {}});
    const int r = card_region(code_of("7C"));
    animate_card(r, regions[r].x + dx, regions[r].y + dy);
    return last_slide.frames;
}

}   // namespace

TEST_F(GameTable, FrameCountIsDistanceDivSpeed)
{
    struct Case {
        int dx, dy, animate, speed, frames;
        const char *why;
    };
    // Frames are the longer axis's length divided by the speed, rounded down but at least 1 while
    // there is any distance: 90 at 20 gives 4 with a last step of 30, 300 at 7 gives 42; no
    // distance gives 0 and animation off gives 1.
    const Case cases[] = {
        {100, 0, 1, 20, 5, "100 px at 20"},
        {90, 0, 1, 20, 4, "90 px: the last frame covers 30"},
        {10, 0, 1, 20, 1, "shorter than a step: one frame"},
        {-100, 30, 1, 20, 5, "leftwards, x is the longer axis"},
        {40, 200, 1, 20, 10, "y is the longer axis"},
        {0, 120, 1, 20, 6, "no horizontal distance slides vertically"},
        {300, 200, 1, 7, 42, "300 div 7"},
        {300, 200, 0, 20, 1, "animation off: one jump"},
        {0, 0, 1, 20, 0, "already there"},
        {30, 20, 1, 0, 30, "a corrupt speed of 0 moves a pixel a frame"},
        {300, 200, 1, 2147483647, 1, "a corrupt huge speed jumps without overflowing"},
    };
    // Whatever the frame count, each case also checks that 7C ends exactly dx, dy from its place.
    for (const Case &c : cases) {
        animation = c.animate;
        animation_speed = c.speed;
        EXPECT_EQ(slide(c.dx, c.dy), c.frames) << c.why;
        const int r = card_region(code_of("7C"));
        EXPECT_EQ(regions[r].x, cascade_x(1) + c.dx) << c.why;
        EXPECT_EQ(regions[r].y, cascade_row_y(1) + c.dy) << c.why;
    }
}

TEST_F(GameTable, SlideLeavesNoTraceAndShowsTheCardAbove)
{
    animation = 1;
    animation_speed = 20;
    pointer_x = pointer_prev_x = 700;
    pointer_y = pointer_prev_y = 500;
    build({{{"KH 7C", "", "", "", "", "", "", ""}}, {}, {}});
    const int r = card_region(code_of("7C"));
    const int x0 = regions[r].x, y0 = regions[r].y;
    // 7C overlapped the lower part of the king; after it moves 250 right and 180 down, the king
    // must be whole again.
    animate_card(r, x0 + 250, y0 + 180);

    // The king is row 0 of the same cascade, so its top-left is (x0, cascade_top).
    BITMAP *king = data_bitmap(code_of("KH"));
    BITMAP *seven = data_bitmap(code_of("7C"));
    for (int y = 0; y < CARD_H; y++)
        for (int x = 0; x < CARD_W; x++) {
            const int k = getpixel(king, x, y);
            const int table = getpixel(table_image, x0 + x, cascade_top + y);
            // Where the king's picture has the mask colour, the bare table is expected instead.
            const int expect_old = k == col_mask ? table : k;
            ASSERT_EQ(getpixel(screen, x0 + x, cascade_top + y), expect_old)
                << "the king shows whole again at " << x << "," << y;
            const int s = getpixel(seven, x, y);
            // Only the seven's opaque pixels are checked at the destination, since its see-through
            // ones show what lies beneath.
            if (s != col_mask) {
                ASSERT_EQ(getpixel(screen, x0 + 250 + x, y0 + 180 + y), s)
                    << "the seven at its destination";
            }
        }
    // Between the two places the table is bare again.
    EXPECT_TRUE(same_area(screen, x0 + 100, y0 + 100, table_image, x0 + 100, y0 + 100, 60, 60));
}

TEST_F(GameTable, OneJumpWithAnimationOff)
{
    animation = 0;
    build({{{"KH", "", "", "", "", "", "", ""}}, {}, {}});
    const int r = card_region(code_of("KH"));
    const int x0 = regions[r].x, y0 = regions[r].y;
    animate_card(r, x0 + 400, y0 + 200);
    EXPECT_EQ(last_slide.frames, 1);
    EXPECT_TRUE(same_area(screen, x0, y0, table_image, x0, y0, CARD_W, CARD_H))
        << "erased at the old place in the same frame";
    // (35, 48) is a pixel inside the card, compared with the king's picture at the same offset.
    EXPECT_EQ(getpixel(screen, x0 + 400 + 35, y0 + 200 + 48),
              getpixel(data_bitmap(code_of("KH")), 35, 48));
}

TEST_F(GameTable, EveryFrameLastsAtLeastTheMinimum)
{
    animation = 1;
    animation_speed = 20;
    const auto start = std::chrono::steady_clock::now();
    // 200 pixels at speed 20 make 10 frames.
    const int frames = slide(200, 0);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(frames, 10);
    // Both the measured wall time and the slide's own draw plus wait time, kept in microseconds,
    // must reach FRAME_MIN_MS milliseconds a frame.
    EXPECT_GE(ms, frames * FRAME_MIN_MS);
    EXPECT_GE(last_slide.draw_us + last_slide.wait_us, frames * FRAME_MIN_MS * 1000LL);
}
