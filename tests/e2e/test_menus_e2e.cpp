// SPDX-License-Identifier: MIT
// The menus, keys and dialogs in the real window: a deal from the Game menu, a numbered deal
// through Select Game checked card by card against data.dat, a dialog dragged by its title bar,
// and the three ways out (Exit, the close box, Alt+X) with what they leave in statistics.fyl.
#include "support/card_pictures.h"
#include "support/e2e.h"
#include "support/stats_file.h"

#include "app/main_loop.h"
#include "game/board.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/start.h"
#include "table/win.h"
#include "video/system.h"

#include <allegro.h>
#include <string>

namespace {

constexpr int GAME_TITLE_X = 32, TITLE_Y = 36;   // the Game title's middle with the bars on
constexpr int CASCADE_LEFT = 80, CASCADE_STEP = 80, CASCADE_TOP = 160;   // shipped layout
constexpr int ASIDE_X = 20, ASIDE_Y = 300;   // a resting place away from every card

const Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, HIGHLIGHT{0, 0, 127}, TITLE_TOP{210, 210, 210};

class MenusE2E : public E2eTest {};

// A dialog at (x, y): its outline corner and its title bar's top line.
bool dialog_at(const GameRun &run, int x, int y)
{
    return run.at(x, y) == BLACK && run.at(x + 10, y + 3) == TITLE_TOP;
}

// Every card of MS deal n where the table shows it: an 18-row strip of each covered card
// and the whole last card of each cascade.
::testing::AssertionResult shows_deal(const GameRun &run, int n)
{
    deal_ms(n);
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < BOARD_ROWS && is_card(board[c][r]); r++) {
            const bool last = r + 1 == BOARD_ROWS || !is_card(board[c][r + 1]);
            const int x = CASCADE_LEFT + (c - 1) * CASCADE_STEP, y = CASCADE_TOP + ROW_STRIP * r;
            if (!shows_card(run, board[c][r], x, y, last ? CARD_H : ROW_STRIP))
                return ::testing::AssertionFailure() << "cascade " << c << " row " << r;
        }
    return ::testing::AssertionSuccess();
}

bool table_has_cards(const GameRun &run)
{
    return run.at(CASCADE_LEFT + 35, CASCADE_TOP + 3) == WHITE ||
           run.at(CASCADE_LEFT + 60, CASCADE_TOP + 5) == WHITE;
}

void type(GameRun &run, const char *digits)
{
    for (const char *d = digits; *d; d++) {
        const char key[2] = {*d, '\0'};
        run.key(key);
    }
}


TEST_F(MenusE2E, GameMenuByClickDealsANewGame)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(ASIDE_X + 200, 140);   // below the panel's items, right of it
    ASSERT_TRUE(run.wait_shown([&] { return run.at(3, 45) == WHITE; }))
        << "the Game panel's raised edge";
    EXPECT_EQ(run.at(173, 212), BLACK);
    EXPECT_FALSE(table_has_cards(run));

    run.move(120, 58);   // over New Game: highlighted
    EXPECT_TRUE(run.wait_shown([&] { return run.at(12, 50) == HIGHLIGHT; }))
        << "highlighted in the title colour";

    run.click(120, 58);
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown([&] { return table_has_cards(run); })) << "a deal is on the table";
    EXPECT_TRUE(run.wait_shown([&] { return run.at(3, 45) != WHITE; })) << "the panel is gone";
    EXPECT_EQ(read_stats(run).finished, 0) << "the deal counts from now";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(MenusE2E, SelectGameByF3ShowsThatDeal)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    run.key("F3");
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 285, 215); })) << "Select Game";
    type(run, "617");
    run.click(285 + 40 + 35, 215 + 125 + 12);   // Ok
    run.move(ASIDE_X, ASIDE_Y);
    run.wait_shown([&] { return shows_deal(run, 617); });
    EXPECT_TRUE(shows_deal(run, 617));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(MenusE2E, DraggedDialogTakesClicksAtItsNewPlace)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    // Table points the window covers now and will not cover after the drag.
    const int probes[][2] = {{450, 350}, {500, 300}, {300, 370}, {510, 220}};
    ASSERT_TRUE(run.shoot());
    Rgb table[4];
    for (int i = 0; i < 4; i++)
        table[i] = run.at(probes[i][0], probes[i][1]);
    run.key("F3");
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 285, 215); })) << "Select Game";
    type(run, "1");
    // Hold the title bar and move the window 150 left and 120 up.
    run.move(380, 225);
    run.press();
    run.pause(100);
    for (int i = 1; i <= 6; i++)
        run.move(380 - 25 * i, 225 - 20 * i);
    run.pause(100);
    run.release();
    ASSERT_TRUE(run.wait_shown([&] { return run.at(285 - 150 + 3, 215 - 120 + 3) == TITLE_TOP; }))
        << "the title bar's top line at the new place";
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(run.at(probes[i][0], probes[i][1]), table[i]) << "the table is back at " << i;

    // Ok at its new place deals game 1; at its old place there is only table now.
    run.click(285 + 40 + 35 - 150, 215 + 125 + 12 - 120);
    run.move(ASIDE_X, ASIDE_Y);
    run.wait_shown([&] { return shows_deal(run, 1); });
    EXPECT_TRUE(shows_deal(run, 1));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(MenusE2E, AltGDownEnterOpensSelectGameAndEscClosesIt)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.shoot());
    const Rgb table = run.at(300, 230);
    run.keys_down("alt");
    run.key("g");
    run.keys_up("alt");
    ASSERT_TRUE(run.wait_shown([&] { return run.at(12, 50) == HIGHLIGHT; }))
        << "Game open, New Game highlighted";
    run.key("Down");
    ASSERT_TRUE(run.wait_shown([&] { return run.at(12, 69) == HIGHLIGHT; }))
        << "Select Game highlighted";
    run.key("Return");
    ASSERT_TRUE(run.wait_shown([&] { return run.at(285, 215) == BLACK; }))
        << "Select Game's outline";
    EXPECT_EQ(run.at(300, 230), (Rgb{90, 90, 90})) << "its title bar, row 15";
    run.key("Escape");
    EXPECT_TRUE(run.wait_shown([&] { return run.at(300, 230) == table; })) << "closed";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(MenusE2E, ExitWithAGameAsksAndYesEndsCountingTheLoss)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    const Stats before = read_stats(run);
    run.key("F2");
    ASSERT_TRUE(run.wait_shown([&] { return table_has_cards(run); })) << "a deal";
    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(120, 198);   // Exit
    ASSERT_TRUE(run.wait_shown([&] { return run.at(12, 190) == HIGHLIGHT; })) << "Exit highlighted";
    run.click(120, 198);
    ASSERT_TRUE(run.wait_shown([&] { return dialog_at(run, 240, 245); }))
        << "the confirmation's outline";
    EXPECT_TRUE(run.running()) << "it asks first";
    run.click(240 + 80 + 37, 245 + 70 + 12);   // YES
    EXPECT_EQ(run.wait_exit(20), 0);
    const Stats after = read_stats(run);
    EXPECT_EQ(after.losses, before.losses + 1);
    EXPECT_EQ(after.finished, 1);
}

TEST_F(MenusE2E, CloseBoxWithNoGameEnds)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    run.click(783, 15);
    EXPECT_EQ(run.wait_exit(20), 0);
    EXPECT_EQ(read_stats(run).losses, 0);
}

TEST_F(MenusE2E, AltXMidGameCountsTheLossAtTheNextStart)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    run.key("F2");
    ASSERT_TRUE(run.wait_shown([&] { return table_has_cards(run); })) << "a deal";
    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);
    Stats s = read_stats(run);
    EXPECT_EQ(s.finished, 0) << "left pending";
    EXPECT_EQ(s.losses, 0);

    ASSERT_TRUE(run.start()) << run.output();
    s = read_stats(run);
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.losses, 1) << "counted at the next start";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

}   // namespace
