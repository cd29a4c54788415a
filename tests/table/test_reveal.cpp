// SPDX-License-Identifier: MIT
// The right-button view: holding the right button on the strip of a covered card shows it
// whole; the release puts back exactly what was there, the selected card's inverted look
// included. It never changes the game, and rests where it does not apply.
#include "../game/table_fixture.h"

#include "table/reveal.h"
#include "video/keys.h"

#include <functional>
#include <memory>

using namespace table;

namespace {

constexpr int RIGHT = 2;   // mouse_b bit of the right button

const Position POSITION = {{"KH QS JD TC 9D 8S", "5C 4D", "", "QH", "JS", "9H", "TS", "TD"},
                           {"7C", "", "", ""},
                           {"", "AD", "", ""}};

// The table as it is without the pointer.
struct Shot : Bitmap {
    Shot() : Bitmap(800, 600)
    {
        blit(back_buffer, b, 0, 0, 0, 0, 800, 600);
        blit(pointer_under, b, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    }
};

bool same(const Shot &a, const Shot &b) { return same_area(a.b, 0, 0, b.b, 0, 0, 800, 600); }

// Every opaque pixel of pic shows at (x, y) on the table without the pointer.
bool shows_whole(int x, int y, BITMAP *pic)
{
    Shot now;
    for (int py = 0; py < CARD_H; py++)
        for (int px = 0; px < CARD_W; px++) {
            const int c = getpixel(pic, px, py);
            if (c != bitmap_mask_color(pic) && getpixel(now.b, x + px, y + py) != c)
                return false;
        }
    return true;
}

void right_press(int x, int y) { pass(x, y, RIGHT); }

void right_release(int x, int y)
{
    pass(x, y, 0);
    pass(x, y, 0);
}

TEST_F(GameTable, CoveredCardShownWholeThenTheColumnExactlyAsBefore)
{
    build(POSITION);
    click_card(code_of("8S"));   // selected: the release must bring back its inverted look
    ASSERT_EQ(regions[card_region(code_of("8S"))].pressed, 1);
    const int jd = card_region(code_of("JD"));
    const int x = regions[jd].x + 30, y = regions[jd].y + 5;
    pass(x, y, 0);
    const Shot before;
    Region regions_before[MAX_REGIONS];
    memcpy(regions_before, regions, sizeof regions);
    const int count = region_count;
    int board_before[9][21];
    memcpy(board_before, board, sizeof board);

    right_press(x, y);
    EXPECT_EQ(reveal_active, 1);
    EXPECT_EQ(revealed_region, jd);
    EXPECT_TRUE(shows_whole(regions[jd].x, regions[jd].y, data_bitmap(code_of("JD"))));
    EXPECT_TRUE(same_area(screen, 0, 0, back_buffer, 0, 0, 800, 600)) << "shown on the screen";
    {
        const Shot held;
        EXPECT_FALSE(same(before, held));
    }
    pass(x, y, RIGHT);   // held: nothing more happens
    EXPECT_EQ(reveal_active, 1);

    right_release(x, y);
    EXPECT_EQ(reveal_active, 0);
    const Shot after;
    EXPECT_TRUE(same(before, after)) << "the column exactly as before";
    EXPECT_TRUE(same_area(screen, 0, 0, back_buffer, 0, 0, 800, 600));
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(memcmp(regions_before, regions, sizeof regions), 0) << "regions untouched";
    EXPECT_EQ(memcmp(board_before, board, sizeof board), 0) << "the game untouched";
    EXPECT_EQ(selected_region, card_region(code_of("8S")));
}

TEST_F(GameTable, EveryCoveredCardOfACascadeRestoresExactly)
{
    build(POSITION);
    for (int row = 0; row < 5; row++) {
        const int r = card_region(board[1][row]);
        const int x = regions[r].x + 40, y = regions[r].y + 9;
        pass(x, y, 0);
        const Shot before;
        right_press(x, y);
        ASSERT_EQ(reveal_active, 1) << "row " << row;
        EXPECT_TRUE(shows_whole(regions[r].x, regions[r].y, data_bitmap(board[1][row])))
            << "row " << row;
        right_release(x, y);
        const Shot after;
        EXPECT_TRUE(same(before, after)) << "row " << row;
    }
}

TEST_F(GameTable, RightPressWhereNoCoveredCardIs)
{
    struct Case {
        int x, y;
        int window, menu;   // window_open, menu_open during the press
        const char *why;
    };
    build(POSITION);
    const Region jd = regions[card_region(code_of("JD"))];
    const Region nine = regions[card_region(code_of("9D"))];
    const Region eight = regions[card_region(code_of("8S"))];
    const Region free_cell = regions[card_region(code_of("7C"))];
    const Case cases[] = {
        {eight.x + 30, eight.y + 50, 0, 0, "the exposed card"},
        {nine.x + 30, nine.y + ROW_STRIP, 0, 0, "below a strip is the next card's"},
        {jd.x, jd.y + 5, 0, 0, "the strip's left edge"},
        {jd.x + CARD_W, jd.y + 5, 0, 0, "its right edge"},
        {free_cell.x + 30, free_cell.y + 5, 0, 0, "a card in a free cell"},
        {cascade_x(3) + 30, cascade_top + 5, 0, 0, "an empty cascade"},
        {400, 500, 0, 0, "the bare table"},
        {jd.x + 30, jd.y + 5, 1, 0, "a window is open"},
        {jd.x + 30, jd.y + 5, 0, 1, "a menu is open"},
    };
    for (const Case &c : cases) {
        pass(c.x, c.y, 0);
        const Shot before;
        window_open = c.window;
        menu_open = c.menu;
        right_press(c.x, c.y);
        EXPECT_EQ(reveal_active, 0) << c.why;
        right_release(c.x, c.y);
        window_open = menu_open = 0;
        const Shot after;
        EXPECT_TRUE(same(before, after)) << c.why;
    }
    // The strip's top row counts.
    right_press(jd.x + 30, jd.y);
    EXPECT_EQ(reveal_active, 1) << "the strip's top row";
    right_release(jd.x + 30, jd.y);
}

TEST_F(GameTable, FaceDownDealShowsTheBackWhole)
{
    special_deal = 2;
    build(POSITION);
    const int r = card_region(code_of("QS"));
    const int x = regions[r].x + 20, y = regions[r].y + 3;
    pass(x, y, 0);
    const Shot before;
    right_press(x, y);
    ASSERT_EQ(reveal_active, 1);
    EXPECT_TRUE(shows_whole(regions[r].x, regions[r].y, data_bitmap(CARD_BACK)));
    right_release(x, y);
    const Shot after;
    EXPECT_TRUE(same(before, after));
    special_deal = 0;
}

// A window or a menu that opens while a card is held in view: the column is put back before it
// opens, nothing of the column is drawn over it, and once it is gone the table is as before.
TEST_F(GameTable, AWindowOrMenuOpeningEndsTheViewFirst)
{
    const Position middle = {{"5C 4D", "", "QH", "JS", "KH QS JD TC 9D 8S", "9H", "TS", "TD"},
                             {"7C", "", "", ""},
                             {"", "AD", "", ""}};
    build(middle);
    const Region jd = regions[card_region(code_of("JD"))];
    const int x = jd.x + 30, y = jd.y + 5;
    // The Statistics window (280 x 310, centred) covers the card and the column below it.
    ASSERT_TRUE(260 < jd.x && jd.x + CARD_W < 540 && 145 < jd.y && jd.y < 455 - 2 * CARD_H)
        << jd.x << "," << jd.y;
    const Region title = regions[0];   // the Game menu's title
    struct Case {
        std::function<void()> open;
        std::function<bool()> is_open;
        const char *why;
    };
    const Case cases[] = {
        {[&] {
             simulate_keypress(K_F4);
             pass(x, y, RIGHT);
             pass(x, y, RIGHT);
         },
         [] { return window_open == 1 && dialog_window > 0; }, "F4 opens Statistics"},
        {[&] {
             pass(title.x + 10, title.y + 8, RIGHT);
             pass(title.x + 10, title.y + 8, RIGHT | 1);
             pass(title.x + 10, title.y + 8, RIGHT);
         },
         [] { return menu_open == 1; }, "a left click on a menu title"},
    };
    for (const Case &c : cases) {
        pass(x, y, 0);
        const Shot before;
        right_press(x, y);
        ASSERT_EQ(reveal_active, 1) << c.why;
        c.open();
        ASSERT_TRUE(c.is_open()) << c.why;
        EXPECT_EQ(reveal_active, 0) << c.why << ": ended before it opened";
        const Shot opened;
        right_release(mouse_x, mouse_y);
        const Shot released;
        EXPECT_TRUE(same(opened, released)) << c.why << ": nothing drawn over it";
        simulate_keypress(K_ESC);
        pass(x, y, 0);
        pass(x, y, 0);
        ASSERT_FALSE(c.is_open()) << c.why;
        const Shot after;
        EXPECT_TRUE(same_area(before.b, jd.x, jd.y, after.b, jd.x, jd.y, CARD_W, 600 - jd.y))
            << c.why << ": the column as it was";
    }
}

TEST_F(GameTable, NewGameEndsAHeldView)
{
    build(POSITION);
    const int r = card_region(code_of("TC"));
    right_press(regions[r].x + 20, regions[r].y + 3);
    ASSERT_EQ(reveal_active, 1);
    start_game(START_NUMBERED, 11);
    EXPECT_EQ(reveal_active, 0);
    right_release(100, 500);   // nothing to put back on the new deal
    EXPECT_EQ(reveal_active, 0);
}

}   // namespace
