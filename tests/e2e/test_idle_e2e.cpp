// SPDX-License-Identifier: MIT
// Short touches in the real window. The loop sleeps between inputs now, so a click whose button
// is down for only 10 ms and keys tapped for 10 ms must still reach the menus, the Select Game
// dialog and the cards.
#include "support/card_pictures.h"
#include "support/e2e.h"

#include "game/board.h"

#include <allegro.h>
#include <string>

namespace {

constexpr int GAME_TITLE_X = 32, TITLE_Y = 36;        // the Game title's middle with the bars on
constexpr int CASCADE_LEFT = 80, CASCADE_TOP = 160;   // shipped layout
constexpr int ASIDE_X = 20, ASIDE_Y = 300;            // away from every card and menu
constexpr int SELECT_OK_X = 285 + 40 + 35, SELECT_OK_Y = 215 + 125 + 12;

class IdleE2E : public E2eTest {};

// xdotool's own sleep keeps the button or key down for exactly 10 ms: two separate xdotool
// runs would take longer than that just to start.
void short_click(GameRun &run, int x, int y)
{
    run.move(x, y);
    run_cmd("xdotool mousedown 1 sleep 0.01 mouseup 1");
    run.pause(150);   // the player's hand rests before it moves on
}

void short_tap(GameRun &run, const char *key)
{
    run_cmd(std::string("xdotool keydown ") + key + " sleep 0.01 keyup " + key);
    run.pause(80);   // the gap between two taps
}

// The last card of cascade 1 in MS deal n: its code and its top on the screen.
int last_card_of_first_cascade(int n, int *top)
{
    deal_ms(n);
    int r = 0;
    while (r + 1 < BOARD_ROWS && is_card(board[1][r + 1]))
        r++;
    *top = CASCADE_TOP + ROW_STRIP * r;
    return board[1][r];
}

// Share of the card's opaque inner pixels (corners aside) that the shot shows as in `pic`.
double share_as_picture(const GameRun &run, BITMAP *pic, int x, int y)
{
    int same = 0, total = 0;
    for (int py = 2; py < CARD_H - 2; py++)
        for (int px = 2; px < CARD_W - 2; px++) {
            const int c = getpixel(pic, px, py);
            if (c == bitmap_mask_color(pic))
                continue;
            total++;
            same += run.at(x + px, y + py) == (Rgb{getr32(c), getg32(c), getb32(c)});
        }
    return total ? static_cast<double>(same) / total : 0.0;
}

void quit(GameRun &run)
{
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(IdleE2E, TenMillisecondClickOpensTheGameMenu)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(ASIDE_X, ASIDE_Y));
    run.pause(300);   // long enough for the loop to be fast asleep
    short_click(run, GAME_TITLE_X, TITLE_Y);
    run.move(ASIDE_X + 200, 140);
    EXPECT_TRUE(run.wait_shown([&] { return run.at(3, 45) == (Rgb{255, 255, 255}); }))
        << "the Game panel's raised edge";
    EXPECT_EQ(run.at(173, 212), (Rgb{0, 0, 0}));
    quit(run);
}

TEST_F(IdleE2E, TenMillisecondTapsTypeAGameNumberAndAClickSelectsACard)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(ASIDE_X, ASIDE_Y));
    run.pause(300);   // long enough for the loop to be fast asleep
    short_tap(run, "F3");
    for (const char *digit : {"6", "1", "7"})
        short_tap(run, digit);
    int top = 0;
    const int code = last_card_of_first_cascade(617, &top);
    ASSERT_NE(game_cards(), nullptr);
    BITMAP *pic = static_cast<BITMAP *>(game_cards()[code].dat);
    short_click(run, SELECT_OK_X, SELECT_OK_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] { return share_as_picture(run, pic, CASCADE_LEFT, top) > 0.99; }))
        << "deal 617 is on the table: its last card of cascade 1 in its normal look";

    short_click(run, CASCADE_LEFT + 35, top + 60);
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown([&] { return share_as_picture(run, pic, CASCADE_LEFT, top) < 0.2; }))
        << "the card is selected: shown inverted";
    quit(run);
}

}   // namespace
