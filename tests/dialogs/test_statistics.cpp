// SPDX-License-Identifier: MIT
// The Statistics dialog: every text and number at its place, the percentages with truncating
// division and the "%" sign fixed at x 240, values from the session counters and from
// statistics.fyl, and its three ways out (Ok, the close box, Esc).
#include "../gui/interface_fixture.h"

#include "dialogs/statistics.h"

using namespace ui;

namespace {

constexpr int WX = 260, WY = 145, WW = 280, WH = 310;   // 280 x 310 centred on 800 x 600

// statistics.fyl written byte by byte as the game stores it: seven packed 32-bit fields.
void write_stats_file(const GameStats &s)
{
    PACKFILE *f = pack_fopen("statistics.fyl", "wp");
    ASSERT_NE(f, nullptr);
    for (int v : {s.finished, s.wins, s.losses, s.best_win_streak, s.best_loss_streak, s.streak,
                  s.last_result})
        pack_iputl(v, f);
    pack_fclose(f);
}

void open_by_menu_request()
{
    raise_menu_request(MENU_GAME, REQ_STATISTICS);
    move_to(mouse_x, mouse_y + 1);
}

// The window image from x1 to x2 on the text line at y holds exactly `texts` printed at their
// x on the face colour: nothing missing, nothing extra (a wrong digit, a decimal point, a sign
// drawn twice).
struct Printed {
    int x;
    std::string text;
};
::testing::AssertionResult line_shows(int x1, int x2, int y, const std::vector<Printed> &texts)
{
    const int h = text_height(dialog_font());
    Bitmap want(x2 - x1, h);
    clear_to_color(want.b, col_face);
    for (const Printed &p : texts)
        textout_ex(want.b, dialog_font(), p.text.c_str(), p.x - x1, 0, ZERO, -1);
    if (same_area(dialog_image, x1, y, want.b, 0, 0, x2 - x1, h))
        return ::testing::AssertionSuccess();
    std::string all;
    for (const Printed &p : texts)
        all += p.text + " ";
    return ::testing::AssertionFailure() << "line y " << y << " does not show: " << all;
}

TEST(Statistics, EveryTextAndNumberAtItsPlace)
{
    struct Case {
        int won, lost;    // this session
        GameStats file;   // statistics.fyl as the program found it
        const char *session_pct, *total_pct;
        const char *why;
    };
    const Case cases[] = {
        {0,
         0,
         {1, 7, 3, 4, 2, 1, 1},
         "0",
         "70",
         "no game this session: 0 and 0%; totals from the file"},
        {2, 1, {1, 2, 1, 2, 1, -1, 0}, "66", "66", "2 won, 1 lost: 200 / 3 truncates to 66"},
        {1, 2, {1, 1, 2, 1, 2, -2, 0}, "33", "33", "1 won, 2 lost: 33"},
        {5, 0, {1, 1234, 0, 1234, 0, 1234, 1}, "100", "100", "all won: 100, the sign still at 240"},
        {0, 4, {1, 0, 4, 0, 4, -4, 0}, "0", "0", "all lost: 0"},
    };
    for (const Case &c : cases) {
        prepare();
        write_stats_file(c.file);
        load_stats();
        session_won = c.won;
        session_lost = c.lost;
        open_by_menu_request();
        ASSERT_EQ(dialog_kind, DIALOG_STATISTICS) << c.why;
        const Region &w = regions[dialog_window];
        EXPECT_EQ(w.x, WX);
        EXPECT_EQ(w.y, WY);
        EXPECT_EQ(w.w, WW);
        EXPECT_EQ(w.h, WH);
        const GameStats &f = c.file;
        const auto n = [](int v) { return std::to_string(v); };
        const std::vector<std::pair<int, std::vector<Printed>>> lines = {
            {36, {{20, "This session"}, {220, c.session_pct}, {240, "%"}}},
            {53, {{77, "won:"}, {170, n(c.won)}}},
            {71, {{77, "lost:"}, {170, n(c.lost)}}},
            {110, {{20, "Total"}, {220, c.total_pct}, {240, "%"}}},
            {128, {{77, "won:"}, {170, n(f.wins)}}},
            {146, {{77, "lost:"}, {170, n(f.losses)}}},
            {185, {{20, "Streaks"}}},
            {203, {{77, "wins:"}, {170, n(f.best_win_streak)}}},
            {221, {{77, "losses:"}, {170, n(f.best_loss_streak)}}},
            {239, {{77, "current:"}, {170, n(f.streak)}}},
        };
        for (const auto &l : lines)
            EXPECT_TRUE(line_shows(10, 270, l.first, l.second)) << c.why;
        EXPECT_TRUE(shows_text(dialog_image, 7, 3, "Statistics", col_white));
        EXPECT_TRUE(shows_text(dialog_image, 8, 3, "Statistics", col_white));
        // Ok: the button's box and its label.
        const int ok = dialog_window + 2;
        EXPECT_EQ(regions[ok].kind, REGION_BUTTON);
        EXPECT_EQ(regions[ok].x, WX + 100);
        EXPECT_EQ(regions[ok].y, WY + 270);
        EXPECT_EQ(regions[ok].w, 80);
        EXPECT_EQ(regions[ok].h, 25);
        EXPECT_TRUE(shows_text(dialog_image, 130, 275, "Ok", ZERO));
        EXPECT_TRUE(same_area(screen, WX, WY, dialog_image, 0, 0, WW, WH)) << "on the screen";
        finish();
    }
}

TEST_F(Interface, ALosingStreakOfThreeShowsCurrentMinusThree)
{
    // Three games lost in a row through the real record: the streak is kept negative.
    for (int i = 0; i < 3; i++) {
        start_game(START_NUMBERED, 100 + i);
        record_result();
    }
    cards_left = 0;
    open_by_menu_request();
    ASSERT_EQ(dialog_kind, DIALOG_STATISTICS);
    EXPECT_TRUE(line_shows(10, 270, 239, {{77, "current:"}, {170, "-3"}}));
    EXPECT_TRUE(line_shows(10, 270, 221, {{77, "losses:"}, {170, "3"}}));
    EXPECT_TRUE(line_shows(10, 270, 71, {{77, "lost:"}, {170, "3"}}));
    EXPECT_TRUE(line_shows(10, 270, 36, {{20, "This session"}, {220, "0"}, {240, "%"}}));
}

TEST(Statistics, OkCloseBoxAndEscClose)
{
    struct Case {
        int way;            // 0 Ok, 1 close box, 2 Esc
        bool game;          // a game on the table
        int state_before;   // select_game_state while the window is open
        int state_after;
        const char *why;
    };
    const Case cases[] = {
        {0, true, 1, 0, "Ok with a game in progress: Select Game asks first"},
        {0, false, 1, 1, "Ok with no game leaves the state as it was"},
        {1, true, 1, 0, "the close box sets it from the table"},
        {1, false, 0, 1, "the close box sets it from the table"},
        {2, false, 0, 1, "Esc sets it from the table"},
    };
    for (const Case &c : cases) {
        prepare();
        if (c.game)
            start_game(START_NUMBERED, 5);
        move_to(600, 550);
        const auto before = clean_screen();
        open_by_menu_request();
        ASSERT_EQ(dialog_kind, DIALOG_STATISTICS) << c.why;
        select_game_state = c.state_before;
        const int ok = dialog_window + 2, close = dialog_window + 1;
        if (c.way == 0)
            click(mid_x(ok), mid_y(ok));
        else if (c.way == 1)
            click(mid_x(close), mid_y(close));
        else
            ui::key(K_ESC);
        EXPECT_EQ(dialog_window, -1) << c.why;
        EXPECT_EQ(dialog_kind, DIALOG_NONE) << c.why;
        EXPECT_EQ(window_open, 0) << c.why;
        EXPECT_EQ(select_game_state, c.state_after) << c.why;
        move_to(600, 550);
        EXPECT_TRUE(same_screen(*before, *clean_screen())) << c.why << ": the table is back";
        finish();
    }
}

TEST_F(Interface, OkReleasedOutsideKeepsTheWindow)
{
    open_by_menu_request();
    const int ok = dialog_window + 2;
    pass(mid_x(ok), mid_y(ok), 1);
    EXPECT_EQ(regions[ok].pressed, 1);
    release_at(mid_x(ok), regions[ok].y + 40);
    EXPECT_EQ(dialog_kind, DIALOG_STATISTICS);
    EXPECT_EQ(regions[ok].pressed, 0);
}

}   // namespace
