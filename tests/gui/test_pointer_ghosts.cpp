// SPDX-License-Identifier: MIT
// Closing a menu must give back exactly the screen it covered, wherever the pointer rests. The
// frames of a menu are drawn in scratch_a while the table under an open panel is kept there
// too, so a pointer copied into scratch_a outside the element being drawn would come back as a
// second arrow on the felt when the panel goes.
#include "interface_fixture.h"

#include "video/keys.h"

using namespace ui;

namespace {

struct Route {
    const char *why;
    int x, y;                // where the pointer rests
    std::vector<int> keys;   // typed, one per pass; 0: a click on the title `title`, -1: a
                             // click where the pointer rests
    int title;
    bool with_game;
};

class PointerGhosts : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { finish(); }
};

TEST_P(PointerGhosts, ClosingAMenuLeavesTheScreenAsBefore)
{
    const Route &r = GetParam();
    if (r.with_game)
        start_game(START_NUMBERED, 617);
    move_to(r.x, r.y);
    const auto before = clean_screen();
    for (int k : r.keys) {
        if (k == 0)
            click(mid_x(r.title), mid_y(r.title));
        else if (k == -1)
            click(r.x, r.y);
        else
            ui::key(k);
    }
    move_to(r.x, r.y);
    ASSERT_EQ(menu_open, 0) << r.why;
    const auto after = clean_screen();
    int changed = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < before->b->h; y++)
        for (int x = 0; x < before->b->w; x++)
            if (getpixel(before->b, x, y) != getpixel(after->b, x, y) && changed++ == 0) {
                first_x = x;
                first_y = y;
            }
    EXPECT_EQ(changed, 0) << r.why << ": first changed pixel at " << first_x << "," << first_y;
    EXPECT_TRUE(screen_shows_back_buffer()) << r.why;
}

// The zone that catches a ghost: about 490-680 px right of a title, near the top, where the
// menus keep the table under a panel in scratch_a.
INSTANTIATE_TEST_SUITE_P(
    MenusByMouseAndKey, PointerGhosts,
    ::testing::Values(
        Route{"Alt+G, Alt+H, Esc", 620, 100, {K_ALT_G, K_ALT_H, K_ESC}, -1, false},
        Route{"Alt+G then Esc", 560, 60, {K_ALT_G, K_ESC}, -1, false},
        Route{"Alt+H, Left to Game, Esc", 640, 80, {K_ALT_H, K_LEFT, K_ESC}, -1, false},
        Route{"Alt+G, Right to Help, Esc", 600, 120, {K_ALT_G, K_RIGHT, K_ESC}, -1, true},
        Route{"Help opened by the mouse, closed by a press on the table during a game",
              620,
              60,
              {0, -1},
              1,
              true},
        Route{"Game menu closed by a press on the table", 600, 90, {K_ALT_G, -1}, -1, true}),
    [](const ::testing::TestParamInfo<Route> &info) {
        return "route" + std::to_string(info.index);
    });

}   // namespace
