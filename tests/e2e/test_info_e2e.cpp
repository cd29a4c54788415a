// SPDX-License-Identifier: MIT
// The information windows and the table feedback in the real window: Statistics opened from
// the Game menu and closed with Ok, the Animation switch and a typed speed of Options found in
// config.txt, and the right button holding a covered card in view, then the table as before.
#include "support/card_pictures.h"
#include "support/config_text.h"
#include "support/e2e.h"

#include "game/board.h"

#include <allegro.h>
#include <string>
#include <vector>

namespace {

constexpr int GAME_TITLE_X = 32, TITLE_Y = 36;        // the Game title with the bars on
constexpr int ASIDE_X = 20, ASIDE_Y = 300;            // a resting place away from every card
constexpr int CASCADE_LEFT = 80, CASCADE_TOP = 160;   // the shipped layout's first cascade
constexpr int CARET_X = 286 + 155, CARET_Y = 223 + 84;   // Options' speed field, first place

class InfoE2E : public E2eTest {};

// The value of a key of config.txt in the run's folder, "" when it is not there.
std::string config_value(const GameRun &run, const char *section, const char *key)
{
    return config_value_in(read_text(run.folder() + "/config.txt"), section, key);
}

struct Area {
    int x, y, w, h;
    std::vector<Rgb> px;
};

Area grab(const GameRun &run, int x, int y, int w, int h)
{
    Area a{x, y, w, h, {}};
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            a.px.push_back(run.at(xx, yy));
    return a;
}

bool shows(const GameRun &run, const Area &a)
{
    size_t i = 0;
    for (int yy = a.y; yy < a.y + a.h; yy++)
        for (int xx = a.x; xx < a.x + a.w; xx++)
            if (run.at(xx, yy) != a.px[i++])
                return false;
    return true;
}

// The whole of card `code` at (x, y), wherever its picture is opaque, outside the rectangle
// the pointer covers.
bool shows_whole_card(const GameRun &run, int code, int x, int y, int px0, int py0, int pw, int ph)
{
    DATAFILE *data = game_cards();
    if (!data)
        return false;
    BITMAP *pic = (BITMAP *)data[code].dat;
    int checked = 0;
    for (int py = 2; py < CARD_H - 2; py++)
        for (int px = 2; px < CARD_W - 2; px++) {   // the corners are cut at start-up
            const int sx = x + px, sy = y + py;
            if (sx >= px0 && sx < px0 + pw && sy >= py0 && sy < py0 + ph)
                continue;
            const int c = getpixel(pic, px, py);
            if (c == bitmap_mask_color(pic))
                continue;
            checked++;
            if (run.at(sx, sy) != Rgb{getr32(c), getg32(c), getb32(c)})
                return false;
        }
    return checked > 1000;
}

TEST_F(InfoE2E, StatisticsFromTheGameMenuClosesWithOk)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.point(ASIDE_X, ASIDE_Y));
    const Area table = grab(run, 262, 300, 270, 150);   // under the window, below the menu

    run.click(GAME_TITLE_X, TITLE_Y);
    run.move(120, 124);   // Statistics: the hover pass must highlight it before it is chosen
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(12, 116) == (Rgb{0, 0, 127});
    })) << "Statistics highlighted";
    run.click(120, 124);
    // The 280 x 310 window centred: its outline and the top of its title bar.
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(260, 145) == (Rgb{0, 0, 0}) && run.at(270, 148) == (Rgb{210, 210, 210}) &&
               run.at(539, 454) == (Rgb{0, 0, 0});
    })) << "the Statistics window";
    EXPECT_FALSE(shows(run, table));

    run.click(260 + 140, 145 + 282);   // Ok
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown([&] { return shows(run, table); })) << "the table is back";
    EXPECT_NE(run.at(260, 145), (Rgb{0, 0, 0}));
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(InfoE2E, AnimationSwitchedInOptionsReachesConfig)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_EQ(config_value(run, "settings", "animation"), "1");
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F5");
    // The 228 x 155 window centred at (286, 223).
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(286, 223) == (Rgb{0, 0, 0}) && run.at(513, 377) == (Rgb{0, 0, 0});
    })) << "the Options window";
    run.click(286 + 100, 223 + 103);   // the Animation row
    EXPECT_TRUE(wait_until([&] { return config_value(run, "settings", "animation") == "0"; }))
        << "written at once";
    // A new speed typed into the emptied field reaches the file when the window closes.
    // The caret, a black line in the white field, stands behind the digits typed.
    auto caret_after = [&](int digits) {
        return run.at(CARET_X + 8 * digits, CARET_Y) == (Rgb{0, 0, 0}) &&
               run.at(CARET_X + 8 * 2, CARET_Y) == (digits == 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
    };
    for (const char *k : {"BackSpace", "BackSpace"})
        run.key(k);
    ASSERT_TRUE(run.wait_shown([&] { return caret_after(0); })) << "the field emptied";
    for (const char *k : {"3", "5"})
        run.key(k);
    ASSERT_TRUE(run.wait_shown([&] { return caret_after(2); })) << "35 typed";
    EXPECT_EQ(config_value(run, "settings", "animation_speed"), "20") << "not before closing";
    run.key("Escape");
    EXPECT_TRUE(run.wait_shown([&] { return run.at(286, 223) != (Rgb{0, 0, 0}); })) << "closed";
    EXPECT_TRUE(wait_until([&] {
        return config_value(run, "settings", "animation_speed") == "35";
    })) << "the speed is written on closing";
    EXPECT_EQ(config_value(run, "settings", "animation"), "0");
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
    EXPECT_EQ(config_value(run, "settings", "animation"), "0") << "and kept at exit";
}

TEST_F(InfoE2E, RightButtonHoldsACoveredCardInView)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F3");
    for (const char *d : {"6", "1", "7"})
        run.key(d);
    run.click(285 + 40 + 35, 215 + 125 + 12);   // Ok: MS deal 617
    run.move(ASIDE_X, ASIDE_Y);
    deal_ms(617);
    const int code = board[1][2];   // third card of the first cascade, covered
    const int card_y = CASCADE_TOP + 2 * ROW_STRIP;
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(CASCADE_LEFT + 35, CASCADE_TOP + 3) == (Rgb{255, 255, 255});
    })) << "the deal is on the table";

    const int mx = CASCADE_LEFT + 50, my = card_y + 4;   // on its 18-row strip
    ASSERT_TRUE(run.point(mx, my));
    const Area before = grab(run, CASCADE_LEFT - 2, CASCADE_TOP, CARD_W + 4, 300);
    // The software pointer is drawn on the table at the mouse: 14 x 27 at most.
    ASSERT_FALSE(shows_whole_card(run, code, CASCADE_LEFT, card_y, mx, my, 14, 27));

    run.press(3);
    EXPECT_TRUE(run.wait_shown([&] {
        return shows_whole_card(run, code, CASCADE_LEFT, card_y, mx, my, 14, 27);
    })) << "the covered card whole";
    run.release(3);
    EXPECT_TRUE(run.wait_shown([&] { return shows(run, before); })) << "the column as before";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

}   // namespace
