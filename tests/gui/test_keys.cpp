// SPDX-License-Identifier: MIT
// The keyboard handler as a table of (state, keys) -> effect: the function keys and their
// conditions, Alt and arrow keys opening and switching menus, Up/Down skipping disabled Game
// items without wrapping, Enter and the letter keys choosing, and Esc.
#include "interface_fixture.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

// Keys handled one per pass, with only the key handler and nothing else running, so the
// requests they raise are still there to be read.
void keys(const std::vector<int> &codes)
{
    // Each code is fed and then handled before the next one is fed, so a run such as Alt+G, Down,
    // Down acts step by step in order; an empty list handles nothing.
    for (int c : codes) {
        simulate_keypress(c);
        handle_key();
    }
}

// Folds the menu state into one string so a table row can check it in a single comparison:
// "closed" when no menu is open, otherwise the title and the highlighted item's id, e.g. open_menu
// 0 with item 405 highlighted gives "Game:405".
std::string open_state()
{
    if (menu_open == 0)
        return "closed";
    // Indexed by open_menu, so this needs open_menu to be 0, 1 or 2 whenever menu_open is nonzero.
    static const char *names[] = {"Game", "Help", "Extra's"};
    return std::string(names[open_menu]) + ":" + std::to_string(highlighted_id());
}

// A menu_request cell the keys are expected to set: row is the menu as the table uses it (0 Game,
// 1 Help, 2 Extra's) and column the item within that menu, e.g. {0, 6} for Exit.
struct Request {
    int row, column;
};

// Each row sets up a fresh layout, plays its keys and checks the resulting menu state and the
// exact set of requests raised.
TEST(Keys, TableOfStatesAndKeys)
{
    struct Case {
        // depth and mplayer go into the Layout; extras is not set but checked against what prepare
        // derives, while restart and player_window are written straight into the globals.
        int depth, mplayer;
        bool extras, restart, player_window;
        std::vector<int> codes;
        const char *menu;          // open menu and highlighted item id after the keys
        // Every cell listed here must be set, and the total raised must equal this list's size, so
        // an empty list means no request at all.
        std::vector<Request> raised;
        const char *why;
    };
    // Game item ids run 402 to 408 in menu order, with Restart 404 and Undo 407 disabled unless
    // restart is set; e.g. Alt+G, Down, Down goes 402, 403, then skips 404 and lands on 405.
    const Case cases[] = {
        {32, 0, false, false, false, {K_ALT_G}, "Game:402", {}, "Alt+G: New Game highlighted"},
        {32, 0, false, false, false, {K_ALT_H}, "Help:412", {}, "Alt+H: Help highlighted"},
        {32, 0, false, false, false, {K_ALT_E}, "closed", {}, "no Extra's menu"},
        {32, 1, true, false, false, {K_ALT_E}, "Extra's:422", {}, "Alt+E with the player"},
        {32, 0, false, false, false, {K_ALT_G, K_DOWN, K_DOWN}, "Game:405", {},
         "Down from Select Game skips the disabled Restart"},
        {32, 0, false, false, false, {K_ALT_G, K_DOWN, K_DOWN, K_UP}, "Game:403", {},
         "Up from Statistics back to Select Game"},
        {32, 0, false, true, false, {K_ALT_G, K_DOWN, K_DOWN}, "Game:404", {},
         "Restart enabled: Down lands on it"},
        {32, 0, false, false, false, {K_ALT_G, K_DOWN, K_DOWN, K_DOWN, K_DOWN}, "Game:408", {},
         "Down from Options skips Undo"},
        {32, 0, false, false, false, {K_ALT_G, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN},
         "Game:408", {}, "no wrap at the last item"},
        {32, 0, false, false, false, {K_ALT_G, K_UP}, "Game:402", {}, "no wrap at the first"},
        {32, 0, false, false, false, {K_ALT_H, K_DOWN, K_DOWN, K_DOWN, K_DOWN}, "Help:415", {},
         "Help has no disabled items"},
        {32, 0, false, false, false, {K_ALT_H, K_LEFT}, "Game:402", {}, "Left from Help"},
        {32, 0, false, false, false, {K_ALT_G, K_LEFT}, "Game:402", {}, "Left from Game stays"},
        {32, 0, false, false, false, {K_ALT_G, K_RIGHT}, "Help:412", {}, "Right from Game"},
        {32, 0, false, false, false, {K_ALT_H, K_RIGHT}, "Help:412", {},
         "Right from Help without Extra's stays"},
        {32, 1, true, false, false, {K_ALT_H, K_RIGHT}, "Extra's:422", {}, "Right to Extra's"},
        {32, 1, true, false, false, {K_ALT_E, K_LEFT}, "Help:412", {}, "Left from Extra's"},
        {32, 1, true, false, false, {K_ALT_E, K_RIGHT}, "Extra's:422", {}, "Right at the end"},
        {32, 0, false, false, false, {K_ALT_H, K_ENTER}, "closed", {{1, 0}},
         "Enter after Alt+H raises Help"},
        {32, 0, false, false, false, {K_ALT_G, K_DOWN, K_ENTER}, "closed", {{0, 1}},
         "Enter chooses Select Game"},
        {32, 0, false, false, false, {K_ALT_G, K_SHIFT_N}, "Game:402", {},
         "Shift+N: the character differs"},
        {32, 0, false, false, false, {K_ALT_G, K_N}, "closed", {{0, 0}}, "n: New Game"},
        {32, 0, false, false, false, {K_ALT_G, K_X}, "closed", {{0, 6}}, "x: Exit"},
        {32, 0, false, false, false, {K_ALT_G, K_R}, "Game:402", {}, "r: Restart disabled"},
        {32, 0, false, true, false, {K_ALT_G, K_R}, "closed", {{0, 2}}, "r: Restart enabled"},
        {32, 0, false, false, false, {K_ALT_H, K_B}, "closed", {{1, 3}}, "b: About Author"},
        {32, 0, false, false, false, {K_ALT_H, K_S}, "Help:412", {}, "s is a Game letter"},
        {32, 1, true, false, false, {K_ALT_E, K_H}, "closed", {{2, 0}}, "h: SONGBAY alone"},
        {32, 1, true, false, false, {K_ALT_E, K_A}, "Extra's:422", {}, "a: no second item"},
        {32, 0, false, false, false, {K_ALT_G, K_ESC}, "closed", {}, "Esc closes the menu"},
        {32, 0, false, false, false, {K_F1}, "closed", {{1, 0}}, "F1"},
        {32, 0, false, false, false, {K_F2}, "closed", {{0, 0}}, "F2"},
        {32, 0, false, false, false, {K_F3}, "closed", {{0, 1}}, "F3"},
        {32, 0, false, false, false, {K_F4}, "closed", {{0, 3}}, "F4"},
        {32, 0, false, false, false, {K_F5}, "closed", {{0, 4}}, "F5"},
        {32, 0, false, false, false, {K_ALT_X}, "closed", {{0, 6}}, "Alt+X: Exit"},
        {32, 0, false, false, false, {K_ALT_G, K_F2}, "Game:402", {},
         "function keys rest while a menu is open"},
    };
    // prepare and finish wrap every row, so no menu, request or flag carries over from one row to
    // the next.
    for (const Case &c : cases) {
        Layout l;
        l.depth = c.depth;
        l.mplayer = c.mplayer;
        prepare(l);
        // Guards the row itself: the extras column must agree with what prepare built from depth
        // and mplayer, or the expectations below would test the wrong menu bar.
        ASSERT_EQ(extras_menu == 1, c.extras) << c.why;
        // Written after prepare so these two flags are exactly what the key handler reads.
        restart_enabled = c.restart ? 1 : 0;
        player_window_open = c.player_window ? 1 : 0;
        keys(c.codes);
        EXPECT_EQ(open_state(), c.menu) << c.why;
        // Counting as well as checking each cell catches a request raised in addition to the
        // expected ones.
        EXPECT_EQ(requests_raised(), static_cast<int>(c.raised.size())) << c.why;
        for (const Request &r : c.raised)
            EXPECT_EQ(menu_request[r.row][r.column], 1) << c.why;
        // A pending dialog is expected exactly when some request was raised.
        EXPECT_EQ(dialog_pending, c.raised.empty() ? 0 : 1) << c.why;
        EXPECT_FALSE(keypressed()) << c.why << ": every key is read";
        finish();
    }
}

// F8 needs a deep colour mode and F9 needs the player with its window still closed; each row
// checks that only the matching request is raised.
TEST(Keys, BrowserAndPlayerKeys)
{
    struct Case {
        int depth, mplayer, player_window, code;
        int browser, player;
        const char *why;
    };
    const Case cases[] = {
        {32, 0, 0, K_F8, 1, 0, "F8 in a deep mode: the picture browser"},
        {8, 0, 0, K_F8, 0, 0, "F8 in 8 bits does nothing"},
        {32, 1, 0, K_F9, 0, 1, "F9 asks for the player window"},
        {32, 1, 1, K_F9, 0, 0, "F9 with the player window open does nothing"},
        {32, 0, 0, K_F9, 0, 0, "F9 without the player does nothing"},
    };
    for (const Case &c : cases) {
        Layout l;
        l.depth = c.depth;
        l.mplayer = c.mplayer;
        prepare(l);
        // Set after prepare so the handler sees the row's window state.
        player_window_open = c.player_window;
        keys({c.code});
        EXPECT_EQ(browser_request, c.browser) << c.why;
        // A browser request is expected to come with browser_mode 2; with no request the mode
        // stays 0.
        EXPECT_EQ(browser_mode, c.browser ? 2 : 0) << c.why;
        EXPECT_EQ(player_open_request, c.player) << c.why;
        // Neither key goes through the dialog path, so nothing is left pending.
        EXPECT_EQ(dialog_pending, 0) << c.why;
        finish();
    }
}

// Alt+G opens Game at 402, Down moves to 403, Right opens Help at 412, Down moves to 413, and Left
// returns to Game with its first item highlighted again, hence "Game:402".
TEST_F(Interface, KeyboardMenuLeavesTheTableAsItWas)
{
    const auto before = clean_screen();
    move_to(70, 36);   // Help shows the hover look when Alt+G opens Game
    // The Help title carries the hover look, which shows as a disabled hover region, before the
    // keys start.
    ASSERT_EQ(regions[1].enabled, 0);
    keys({K_ALT_G, K_DOWN, K_RIGHT, K_DOWN, K_LEFT});
    EXPECT_EQ(open_state(), "Game:402");
    keys({K_ESC});
    EXPECT_EQ(open_state(), "closed");
    // Moving the pointer away must give Help its ordinary hover region back once the menus are
    // closed.
    move_to(400, 300);
    EXPECT_EQ(regions[1].enabled, 1) << "the hover look that Alt+G passed over is gone";
    // Help was opened and closed on the way: the lowest row of its "p" does not come back.
    EXPECT_TRUE(same_screen_except(*before, *clean_screen(), 57, 42, 44, 1));
    // Checks that what is on the screen matches the back buffer after the menus are drawn and
    // removed.
    EXPECT_TRUE(screen_shows_back_buffer());
}

// With a game in progress and nothing open, Esc changes no regions, no game state, raises nothing
// and repaints nothing.
TEST_F(Interface, EscWithNothingOpenDoesNothing)
{
    start_game(START_NUMBERED, 5);
    const auto before = clean_screen();
    // Snapshots taken before the key so any change Esc made would show up below.
    const int count = region_count, state = select_game_state;
    keys({K_ESC});
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(select_game_state, state);
    EXPECT_EQ(requests_raised(), 0);
    EXPECT_TRUE(same_screen(*before, *clean_screen()));
}

TEST_F(Interface, FunctionKeysRestWhileADialogIsOpen)
{
    // F3 raises the Select Game request, which the next pass turns into the dialog.
    keys({K_F3});
    move_to(400, 500);   // the dialog manager opens Select Game
    ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    // None of these may raise a request or open a menu while the dialog is up.
    keys({K_F2, K_F1, K_ALT_G, K_ALT_X});
    EXPECT_EQ(requests_raised(), 0);
    EXPECT_EQ(menu_open, 0);
    keys({K_ESC});
    EXPECT_EQ(dialog_window, -1) << "Esc closes the dialog";
    EXPECT_EQ(window_open, 0);
    EXPECT_EQ(keys_enabled, 1);
    // Closing Select Game without choosing leaves the state it had with no game started.
    EXPECT_EQ(select_game_state, 1) << "no game in progress";
}

} // namespace

namespace {

// F2 over an About, About Author or Credits window closes it and deals a fixed test layout, but
// only when no game is in progress; any other window kind ignores the key.
TEST(Keys, F2OverAnInformationWindowLaysOutATestDeal)
{
    struct Case {
        int kind;
        int game;        // cards_left before the key
        int special;     // special_deal after; -1: no deal, the window stays
        int top_left;    // board[1][0] after
        const char *why;
    };
    const Case cases[] = {
        {DIALOG_ABOUT_AUTHOR, 0, 1, 51, "About Author: descending columns"},
        {DIALOG_ABOUT, 0, 1, 51, "About Tresselin: descending rows"},
        {DIALOG_CREDITS, 0, 2, 4 * 11 + 1, "Credits: Alrand 10897 face down (QD first)"},
        {DIALOG_CREDITS, 52, -1, 0, "a game in progress: nothing"},
        {DIALOG_SELECT_GAME, 0, -1, 0, "not an information window"},
    };
    for (const Case &c : cases) {
        prepare();
        // Starting a game makes cards_left nonzero, which is the condition that blocks the test
        // deal.
        if (c.game)
            start_game(START_NUMBERED, 3);
        // One window stands in for every kind: dialog_kind is overwritten right after it opens.
        ASSERT_TRUE(open_dialog_window(250, 200, 300, 200));
        dialog_kind = c.kind;
        const int before = board[1][0];
        keys_once(K_F2);
        // No deal: the window stays open, the board cell keeps its old value and no request is
        // raised.
        if (c.special < 0) {
            EXPECT_GT(dialog_window, 0) << c.why;
            EXPECT_EQ(board[1][0], before) << c.why;
            EXPECT_EQ(requests_raised(), 0) << c.why;
        } else {
            EXPECT_EQ(dialog_window, -1) << c.why;
            EXPECT_EQ(window_open, 0) << c.why;
            EXPECT_EQ(special_deal, c.special) << c.why;
            EXPECT_EQ(cards_left, 52) << c.why;
            EXPECT_EQ(board[1][0], c.top_left) << c.why;
        }
        // The two orientations are told apart by how the values step along each index of board.
        if (c.kind == DIALOG_ABOUT && c.special > 0) {
            EXPECT_EQ(board[2][0], 50) << "row by row";
            EXPECT_EQ(board[1][1], 43);
        }
        // Checked even without a deal; every About Author row in the table expects one.
        if (c.kind == DIALOG_ABOUT_AUTHOR) {
            EXPECT_EQ(board[1][1], 50) << "column by column";
            EXPECT_EQ(board[8][5], 0);
        }
        finish();
    }
}

} // namespace
