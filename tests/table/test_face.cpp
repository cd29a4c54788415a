// SPDX-License-Identifier: MIT
// The face between the free cells and the home cells: it turns toward the pointer's side as
// the pointer crosses the band of the cells, in every layout, and is drawn only when its side
// changes.
#include "../game/table_fixture.h"

#include "table/cells.h"
#include "table/face.h"

using namespace table;

namespace {

struct Layout {
    int background, fullscreen, status_bar;
    int band_top, band_bottom, left_limit, right_limit, face_x, face_y;
};
// The table of layouts the game is made for.
const Layout LAYOUTS[] = {
    {0, 1, 0, 50, 146, 356, 435, 380, 79}, {0, 0, 0, 23, 119, 292, 357, 309, 52},
    {0, 0, 1, 50, 146, 292, 357, 309, 79}, {1, 1, 1, 49, 145, 359, 438, 382, 79},
    {1, 0, 0, 22, 118, 294, 353, 308, 52}, {1, 0, 1, 49, 145, 294, 353, 308, 79},
};

void compose(const Layout &l)
{
    background = l.background;
    fullscreen = l.fullscreen;
    status_bar = l.status_bar;
    compose_screen(0);   // no picture in the test folder: felt, with the picture's cell row
    draw_cells();
}

// The face box as it should look with picture `pic`: the bare table, the face over it.
bool face_shows(const Layout &l, int pic)
{
    Bitmap want(FACE_AREA, FACE_AREA);
    blit(table_image, want, l.face_x, l.face_y, 0, 0, FACE_AREA, FACE_AREA);
    masked_blit(data_bitmap(pic), want, 0, 0, 0, 0, FACE_AREA, FACE_AREA);
    const bool same = same_area(screen, l.face_x, l.face_y, want, 0, 0, FACE_AREA, FACE_AREA);
    return same;
}

TEST_F(GameTable, FaceTurnsTowardThePointerInEveryLayout)
{
    for (const Layout &l : LAYOUTS) {
        compose(l);
        const std::string why = "layout " + std::to_string(l.background) +
                                std::to_string(l.fullscreen) + std::to_string(l.status_bar);
        const int in_band = l.band_top + 1;
        ASSERT_EQ(face_state, FACE_LEFT) << why;
        ASSERT_TRUE(face_shows(l, FACE_LEFT_PICTURE)) << why;

        pass(l.right_limit, in_band, 0);
        EXPECT_EQ(face_state, FACE_LEFT) << why << ": on the right limit is not past it";
        pass(l.right_limit + 1, l.band_top, 0);
        EXPECT_EQ(face_state, FACE_LEFT) << why << ": on the band's top edge is outside it";
        pass(l.right_limit + 1, l.band_bottom, 0);
        EXPECT_EQ(face_state, FACE_LEFT) << why << ": on its bottom edge too";
        pass(l.right_limit + 1, in_band, 0);
        EXPECT_EQ(face_state, FACE_RIGHT) << why;
        EXPECT_TRUE(face_shows(l, FACE_RIGHT_PICTURE)) << why;

        pass(l.left_limit, l.band_bottom - 1, 0);
        EXPECT_EQ(face_state, FACE_RIGHT) << why << ": the middle zone keeps the look";
        pass(l.left_limit - 1, l.band_bottom - 1, 0);
        EXPECT_EQ(face_state, FACE_LEFT) << why;
        EXPECT_TRUE(face_shows(l, FACE_LEFT_PICTURE)) << why;
        EXPECT_TRUE(same_area(screen, 0, 0, back_buffer, 0, 0, 800, 600)) << why;
    }
}

TEST_F(GameTable, FaceIsDrawnOnlyWhenItsSideChanges)
{
    const Layout &l = LAYOUTS[0];
    compose(l);
    pass(l.right_limit + 5, l.band_top + 10, 0);
    ASSERT_EQ(face_state, FACE_RIGHT);
    // A mark in the face box on the screen stays as long as nothing draws the face again.
    const int mark = makecol(255, 0, 255) == getpixel(screen, l.face_x + 1, l.face_y + 1)
                         ? makecol(1, 2, 3)
                         : makecol(255, 0, 255);
    putpixel(screen, l.face_x + 1, l.face_y + 1, mark);
    const int stay[][2] = {{l.right_limit + 40, l.band_top + 30},
                           {700, l.band_top + 50},
                           {l.right_limit + 1, l.band_bottom - 1},
                           {l.left_limit + 3, 100},
                           {100, l.band_top - 5},
                           {100, l.band_bottom + 5}};
    for (const auto &p : stay) {
        pass(p[0], p[1], 0);
        EXPECT_EQ(getpixel(screen, l.face_x + 1, l.face_y + 1), mark)
            << "drawn again at " << p[0] << "," << p[1];
    }
    pass(100, l.band_top + 30, 0);
    EXPECT_EQ(face_state, FACE_LEFT);
    EXPECT_NE(getpixel(screen, l.face_x + 1, l.face_y + 1), mark) << "drawn once on turning";
}

TEST_F(GameTable, FaceRestsWhileTableHoverIsOff)
{
    const Layout &l = LAYOUTS[0];
    compose(l);
    table_hover_enabled = 0;   // a window is open, or the game was won
    pass(l.right_limit + 20, l.band_top + 20, 0);
    EXPECT_EQ(face_state, FACE_LEFT);
    EXPECT_TRUE(face_shows(l, FACE_LEFT_PICTURE));
    table_hover_enabled = 1;
    pass(l.right_limit + 21, l.band_top + 20, 0);
    EXPECT_EQ(face_state, FACE_RIGHT);
}

// Options switches the background during a game, but the cell row on the table keeps the
// layout it was drawn with until the next game: the face turns in that row's box.
TEST_F(GameTable, FaceKeepsTheLayoutTheTableWasDrawnWith)
{
    struct Case {
        const Layout &drawn;
        int switched_to;
    };
    const Case cases[] = {{LAYOUTS[3], 0}, {LAYOUTS[0], 1}, {LAYOUTS[4], 0}, {LAYOUTS[1], 1}};
    for (const Case &c : cases) {
        const Layout &l = c.drawn;
        compose(l);
        background = c.switched_to;
        const std::string why = "drawn with background " + std::to_string(l.background);
        pass(l.right_limit + 1, l.band_top + 1, 0);
        EXPECT_EQ(face_state, FACE_RIGHT) << why;
        EXPECT_TRUE(face_shows(l, FACE_RIGHT_PICTURE)) << why;
        pass(l.left_limit - 1, l.band_bottom - 1, 0);
        EXPECT_EQ(face_state, FACE_LEFT) << why;
        EXPECT_TRUE(face_shows(l, FACE_LEFT_PICTURE)) << why;
    }
}

TEST_F(GameTable, NewGameFacesLeftThenTurnsRight)
{
    const Layout &l = LAYOUTS[1];
    compose(l);
    pass(l.right_limit + 20, l.band_top + 20, 0);
    ASSERT_EQ(face_state, FACE_RIGHT);
    start_game(START_NUMBERED, 3);
    EXPECT_EQ(face_state, FACE_LEFT);
    EXPECT_TRUE(face_shows(l, FACE_LEFT_PICTURE));
    pass(l.right_limit + 1, l.band_top + 20, 0);
    EXPECT_EQ(face_state, FACE_RIGHT);
}

}   // namespace
