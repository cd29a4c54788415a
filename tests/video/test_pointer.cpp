// SPDX-License-Identifier: MIT
// The software pointer: its picture, the screen copies a move costs, and no trails.
#include "support/headless.h"

#include "app/main_loop.h"
#include "video/pointer.h"
#include "video/system.h"
#include "game/board.h"
#include "table/board_view.h"
#include "table/start.h"
#include "table/win.h"
#include "table/hover.h"
#include "app/main_loop.h"
#include "table/moves.h"

#include <allegro.h>
#include <string>

namespace {

class Pointer : public Headless32 {
protected:
    void SetUp() override
    {
        Headless32::SetUp();
        // The felt background gives the back buffer a known colour, so the later no-trail checks
        // can tell leftover pointer pixels from the table.
        clear_to_color(back_buffer, col_felt);
        // Park the pointer at (100,100) drawn properly, then forget what reached the screen.
        place(100, 100);
        // Repainting the screen blue after the first draw means every pixel that later differs
        // from blue was copied there by the move under test.
        clear_to_color(screen, col_blue);
    }
    void place(int x, int y)
    {
        set_mouse(x, y);
        update_pointer();
    }
    // Bounding box and count of screen pixels no longer blue.
    struct Box {
        // The starting values lose to any real pixel, so the first changed pixel sets all four
        // edges; when nothing changed, count stays 0 and x2, y2 stay -1.
        int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1, count = 0;
    };
    Box changed()
    {
        Box b;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                if (getpixel(screen, x, y) != col_blue) {
                    b.count++;
                    b.x1 = std::min(b.x1, x);
                    b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x);
                    b.y2 = std::max(b.y2, y);
                }
        return b;
    }
};

// The arrow as it must look: '#' black outline, 'o' white inside, '.' transparent.
const char *const ARROW[20] = {
    "...........", "#..........", "##.........", "#o#........", "#oo#.......",
    "#ooo#......", "#oooo#.....", "#ooooo#....", "#oooooo#...", "#ooooooo#..",
    "#oooooooo#.", "#ooooo####.", "#oo#oo#....", "#o#.#oo#...", "##..#oo#...",
    "#....#oo#..", ".....#oo#..", "......#oo#.", "......#oo#.", ".......##..",
};

TEST_F(Pointer, ArrowPictureIsExact)
{
    std::string got, want;
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 11; x++) {
            const int c = getpixel(data_bitmap(ARROW_PICTURE), x, y);
            // Any colour other than the three expected ones becomes '?', so it can never match the
            // ARROW rows and the string comparison fails.
            got += c == col_black ? '#' : c == col_white ? 'o' : c == col_mask ? '.' : '?';
            EXPECT_EQ(getpixel(pointer_sprite, x, y), c) << "sprite and picture 75 agree";
        }
        got += '\n';
        want += std::string(ARROW[y]) + '\n';
    }
    EXPECT_EQ(got, want);
}

TEST_F(Pointer, TargetPicturesAreCut)
{
    BITMAP *col = data_bitmap(COLUMN_TARGET_PICTURE);
    BITMAP *cell = data_bitmap(CELL_TARGET_PICTURE);
    struct Case {
        BITMAP *pic;
        int x, y;
        bool cut;
        const char *why;
    };
    const Case cases[] = {
        {col, 0, 0, true, "beside the stem"},    {col, 13, 12, true, "beside the stem, right"},
        {col, 5, 5, false, "the stem"},           {col, 0, 16, false, "widest row of the point"},
        {col, 0, 17, true, "point narrows"},      {col, 6, 26, false, "the tip"},
        {col, 5, 26, true, "beside the tip"},     {cell, 4, 0, false, "the tip"},
        {cell, 3, 0, true, "beside the tip"},     {cell, 0, 6, true, "beside the stem"},
        {cell, 4, 18, false, "the stem"},         {cell, 0, 4, false, "widest row of the point"},
    };
    // A pixel is cut when it holds the mask colour, so the stem and tip must stay solid while the
    // pixels beside them are transparent.
    for (const Case &c : cases)
        EXPECT_EQ(getpixel(c.pic, c.x, c.y) == col_mask, c.cut) << c.why;
}

TEST_F(Pointer, SmallMoveCopiesOneRectangle)
{
    // The 11x20 arrow moves from (100,100) to (103,102), so the old and new boxes overlap. Their
    // union is x 100..113 and y 100..121, which is 14 by 22 pixels, so one copy of 308 pixels is
    // expected.
    place(103, 102);
    const Box b = changed();
    EXPECT_EQ(b.x1, 100);
    EXPECT_EQ(b.y1, 100);
    EXPECT_EQ(b.x2 - b.x1 + 1, 14);
    EXPECT_EQ(b.y2 - b.y1 + 1, 22);
    EXPECT_EQ(b.count, 14 * 22) << "one full rectangle";
    EXPECT_TRUE(same_area(screen, 100, 100, back_buffer, 100, 100, 14, 22));
}

TEST_F(Pointer, JumpCopiesTwoArrowRectangles)
{
    // A move of 50 pixels is more than the 11-pixel width, so the boxes do not touch and two
    // separate 11x20 copies are expected, 440 pixels in all.
    place(150, 100);
    const Box b = changed();
    EXPECT_EQ(b.count, 2 * 11 * 20);
    EXPECT_TRUE(same_area(screen, 100, 100, back_buffer, 100, 100, 11, 20));
    EXPECT_TRUE(same_area(screen, 150, 100, back_buffer, 150, 100, 11, 20));
}

TEST_F(Pointer, DrawingUnderThePointerLeavesNoTrail)
{
    // The 50x50 area at (90,90) is redrawn in the title colour through scratch_a while the arrow
    // sits at (100,100) inside it.
    grab_area(back_buffer, 90, 90, 50, 50);
    rectfill(scratch_a, 0, 0, 49, 49, col_title);
    blit_with_pointer(back_buffer, 90, 90, 50, 50);
    // (100,101) is row 1, column 0 of the arrow, which is outline black.
    EXPECT_EQ(getpixel(back_buffer, 100, 101), col_black) << "pointer still on top";
    place(400, 400);
    for (int y = 90; y < 140; y++)
        for (int x = 90; x < 140; x++)
            ASSERT_EQ(getpixel(back_buffer, x, y), col_title) << x << "," << y;
    // (89,100) lies just left of the redrawn area, so it must keep the felt colour.
    EXPECT_EQ(getpixel(back_buffer, 89, 100), col_felt);
}

TEST_F(Pointer, HiddenPointerKeepsCountingFromWhereItWasHidden)
{
    pointer_visible = 0;
    for (int pass = 1; pass <= 3; pass++) {
        place(130, 100);
        // Each pass gives 30, so the reference position stays at x=100, where the pointer was
        // hidden, instead of moving to the last placed position.
        EXPECT_EQ(mouse_dx, 30) << "pass " << pass;
    }
    EXPECT_EQ(changed().count, 0) << "a hidden pointer draws nothing";
    // pointer_visible is shared by every test in this fixture, so it is set back to 1 here.
    pointer_visible = 1;
}

TEST_F(Pointer, TargetEdgesAreStrictForColumnsAndNotForCells)
{
    // Column target: the left edge already counts as outside.
    enter_column_pointer({100, 171, 160, 400});
    place(101, 200);
    EXPECT_EQ(pointer_mode, POINTER_COLUMN_TARGET);
    // x=100 is the rectangle's left edge, and for a column target it already counts as outside.
    place(100, 200);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    EXPECT_EQ(card_targets_armed, 1);
    // After the arrow returns, pointer_w is the arrow's own width of 11 again.
    EXPECT_EQ(pointer_w, 11);

    // Cell target: the left edge is inside; leaving every target cell returns to the arrow.
    cells[0] = {CARD_NONE, CELL_FREE, 69, 50, 72, 96};
    // Cell 0 spans x 69..140 and cell 1 spans x 141..212, so x=150 lands in cell 1 without
    // crossing any gap.
    cells[1] = {CARD_NONE, CELL_FREE, 141, 50, 72, 96};
    target_cells[1] = 0;
    target_cells[2] = 1;
    target_cell_count = 2;
    place(80, 80);
    enter_cell_pointer({69, 141, 50, 146});
    pending_move = 2;
    pending_target_cell = 0;
    place(69, 80);
    EXPECT_EQ(pointer_mode, POINTER_CELL_TARGET);
    place(150, 80);
    EXPECT_EQ(pointer_mode, POINTER_CELL_TARGET) << "straight into another target cell";
    EXPECT_EQ(pending_target_cell, 1);
    place(400, 300);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    // Leaving every target cell also clears the pending move.
    EXPECT_EQ(pending_move, 0);
    EXPECT_EQ(cell_targets_armed, 1);
    // The target cell count is global, so it is reset to keep the cells from reaching later tests.
    target_cell_count = 0;
}

TEST_F(Pointer, RestoreArrowLeavesNoTargetPointerBehind)
{
    place(300, 300);
    enter_column_pointer({250, 400, 160, 500});
    place(305, 310);
    restore_arrow_pointer();
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    EXPECT_EQ(selection_active, 0);
    // Moving the pointer away must leave the felt under the old target area, which shows that
    // restoring the arrow left no target picture behind.
    place(600, 100);
    for (int y = 270; y < 330; y++)
        for (int x = 280; x < 330; x++)
            ASSERT_EQ(getpixel(back_buffer, x, y), col_felt) << x << "," << y;
}

} // namespace
