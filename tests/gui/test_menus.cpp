// SPDX-License-Identifier: MIT
// Drop-down menus with the mouse: the regions a panel adds and takes away, the table left
// exactly as it was, the panel's contents, the highlight following the pointer, switching
// menus by passing over another title, and what a press chooses or leaves alone.
#include "interface_fixture.h"

#include "table/moves.h"

#include <vector>

using namespace ui;

namespace {

// With no bars the titles sit at y 9 instead, as the test without bars uses.
constexpr int GAME_X = 32, HELP_X = 78, EXTRAS_X = 127, TITLE_Y = 36;   // title middles, bars on

// The menu opens on the press; the two release passes after it complete an ordinary click and must
// leave it open.
void open_by_mouse(int x, int y = TITLE_Y)
{
    move_to(x, y);
    pass(x, y, 1);
    pass(x, y, 0);
    pass(x, y, 0);
}

// Copies the hover list without its entry 0, so the result can be compared before and after a
// menu.
std::vector<int> listed()
{
    return std::vector<int>(hover_list + 1, hover_list + hover_count);
}

TEST_F(Interface, GameMenuAddsEightRegionsAndClosingLeavesEverythingAsBefore)
{
    start_game(START_NUMBERED, 1);
    // The pointer is parked on the table before the snapshot so hover state is the same when the
    // menu closes.
    move_to(400, 140);
    const auto before = clean_screen();
    const int count = region_count;
    const std::vector<int> list = listed();

    // Hovering alone marks Game as the current title without opening it.
    move_to(GAME_X, TITLE_Y);
    EXPECT_EQ(open_menu, 0);
    EXPECT_EQ(last_menu, -7);
    EXPECT_EQ(regions[0].enabled, 0) << "a title with the hover look takes no second hover";
    EXPECT_EQ(getpixel(back_buffer, 7, 28), col_white) << "hover look: raised edge";
    EXPECT_EQ(getpixel(back_buffer, 57, 44), col_shadow);

    // A press on the title opens the menu and switches the title from the hover look to the sunken
    // one.
    pass(GAME_X, TITLE_Y, 1);
    ASSERT_EQ(menu_open, 1);
    EXPECT_EQ(regions[0].pressed, 1);
    EXPECT_EQ(getpixel(back_buffer, 7, 28), col_shadow) << "open look: sunken edge";
    // Eight regions: the panel and its seven items; the hover list grows by the same eight plus
    // the entry 0 that listed() leaves out.
    ASSERT_EQ(region_count, count + 8);
    ASSERT_EQ(hover_count, static_cast<int>(list.size()) + 1 + 8);

    struct Expected {
        int kind, id, x, y, w, h, enabled;
    };
    // Panel 502 at (3,45) is 170 by 167; items sit 6 right and 3 down from it, each 158 wide,
    // spaced 20 apart within a group and 27 across a separator, e.g. 87 + 27 = 114.
    const Expected want[] = {
        {REGION_MENU, 502, 3, 45, 170, 167, 0},      {REGION_MENU_ITEM, 402, 9, 48, 158, 20, 1},
        {REGION_MENU_ITEM, 403, 9, 67, 158, 20, 1},  {REGION_MENU_ITEM, 404, 9, 87, 158, 20, 0},
        {REGION_MENU_ITEM, 405, 9, 114, 158, 20, 1}, {REGION_MENU_ITEM, 406, 9, 134, 158, 20, 1},
        {REGION_MENU_ITEM, 407, 9, 161, 158, 20, 0}, {REGION_MENU_ITEM, 408, 9, 188, 158, 20, 1},
    };
    for (int i = 0; i < 8; i++) {
        const Region &r = regions[count + i];
        const Expected &e = want[i];
        // The new regions are appended to the hover list in item order, right after the old
        // entries.
        EXPECT_EQ(hover_list[hover_count - 8 + i], count + i) << "listed in item order";
        EXPECT_EQ(r.kind, e.kind) << i;
        EXPECT_EQ(r.code, INTERFACE_CODE) << i;
        EXPECT_EQ(r.id, e.id) << i;
        EXPECT_EQ(r.x, e.x) << i;
        EXPECT_EQ(r.y, e.y) << i;
        EXPECT_EQ(r.w, e.w) << i;
        EXPECT_EQ(r.h, e.h) << i;
        EXPECT_EQ(r.enabled, e.enabled) << i << ": Restart and Undo show disabled";
    }

    pass(GAME_X, TITLE_Y, 0);
    pass(GAME_X, TITLE_Y, 0);
    EXPECT_EQ(menu_open, 1) << "the release does nothing for menus";

    // A click on the empty table closes the menu without a command and must remove every added
    // region and hover entry.
    click(400, 140);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(open_menu, -1);
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(listed(), list);
    EXPECT_EQ(requests_raised(), 0);
    EXPECT_TRUE(same_screen(*before, *clean_screen())) << "the table is back, titles flat";
    EXPECT_TRUE(screen_shows_back_buffer());
}

// Once a menu is open, moving over another title swaps the panels without any press.
TEST_F(Interface, MovingOverHelpSwitchesPanelsWithoutAPress)
{
    const auto before = clean_screen();
    const int count = region_count;
    open_by_mouse(GAME_X);
    ASSERT_EQ(menu_open, 1);

    // Game loses its pressed look and gets its hover region back, Help takes the pressed look, and
    // the Game item regions are gone.
    move_to(HELP_X, TITLE_Y);
    EXPECT_EQ(menu_open, 1);
    EXPECT_EQ(open_menu, 1);
    EXPECT_EQ(last_menu, 1);
    EXPECT_EQ(regions[0].pressed, 0);
    EXPECT_EQ(regions[0].enabled, 1);
    EXPECT_EQ(regions[1].pressed, 1);
    EXPECT_EQ(region_count, count + 5) << "the Help panel and its four items only";
    EXPECT_LT(item_region(402), 0);
    EXPECT_GE(item_region(412), 0);
    // The Help panel starts at x 45 and is 162 by 93.
    EXPECT_EQ(regions[count].x, 45);
    EXPECT_EQ(regions[count].w, 162);
    EXPECT_EQ(regions[count].h, 93);

    // Where the Game panel was and the Help panel is not, the table is back.
    const auto now = clean_screen();
    // The strip left of the Help panel and the band below it together cover where the Game panel
    // and its shadow were but Help is not.
    EXPECT_TRUE(same_area(now->b, 3, 45, before->b, 3, 45, 42, 168));
    EXPECT_TRUE(same_area(now->b, 3, 139, before->b, 3, 139, 171, 74));
    // Item texts sit 20 right and 4 down from the panel, so Help is at (65,49), with its key label
    // 132 from the panel edge.
    EXPECT_TRUE(shows_text(now->b, 65, 49, "Help", 0));
    EXPECT_TRUE(shows_text(now->b, 45 + 132, 49, "F1", 0));

    click(400, 300);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(region_count, count);
    // The open and closed looks shift a title's face by 13 and 14 rows, so the lowest row of
    // the "p" in Help does not come back; everything else does.
    EXPECT_TRUE(same_screen_except(*before, *clean_screen(), 57, 42, 44, 1));
    EXPECT_TRUE(screen_shows_back_buffer());
}

// The same Game panel is checked pixel by pixel in a 32-bit and an 8-bit layout, so every colour
// must resolve in both classes.
TEST(MenuPanels, ContentsInBothColourClasses)
{
    for (int depth : {32, 8}) {
        Layout l;
        l.depth = depth;
        prepare(l);
        open_by_mouse(GAME_X);
        // The pointer leaves the panel so no item is highlighted and every item shows its plain
        // look.
        move_to(400, 400);
        BITMAP *s = screen;
        // Panel origin (3,45); panel-local coordinates in the comments.
        EXPECT_EQ(getpixel(s, 3, 45), col_white) << depth << ": raised outer edge";
        EXPECT_EQ(getpixel(s, 4, 46), col_light) << depth;
        // The bottom right corner (173,212) is 3 + 170 and 45 + 167, one past the panel's own
        // width and height.
        EXPECT_EQ(getpixel(s, 173, 212), 0) << depth << ": outer shadow in colour 0";
        EXPECT_EQ(getpixel(s, 172, 211), col_shadow) << depth;
        EXPECT_EQ(getpixel(s, 8, 100), col_face) << depth;
        // Each separator is a shadow line with a white line under it, ending before column 167
        // where the face colour shows.
        for (int row : {64, 111, 138}) {   // separators
            EXPECT_EQ(getpixel(s, 3 + 3, 45 + row), col_shadow) << depth << " row " << row;
            EXPECT_EQ(getpixel(s, 3 + 166, 45 + row), col_shadow) << depth << " row " << row;
            EXPECT_EQ(getpixel(s, 3 + 3, 45 + row + 1), col_white) << depth << " row " << row;
            EXPECT_EQ(getpixel(s, 3 + 167, 45 + row), col_face) << depth << " row " << row;
        }
        struct Text {
            const char *text;
            int x, y;   // panel-local
            bool enabled;
        };
        // Text x is 20 and key label x is 140; y is each item's region y minus the panel's y, plus
        // one, e.g. 48 - 45 + 1 = 4.
        const Text texts[] = {
            {"New Game", 20, 4, true},   {"F2", 140, 4, true},     {"Select Game", 20, 24, true},
            {"F3", 140, 24, true},       {"Restart Game", 20, 44, false}, {"Statistics", 20, 71, true},
            {"F4", 140, 71, true},       {"Options", 20, 91, true}, {"F5", 140, 91, true},
            {"Undo", 20, 118, false},    {"F10", 140, 118, false}, {"Exit", 20, 145, true},
        };
        for (const Text &t : texts) {
            if (t.enabled) {
                EXPECT_TRUE(shows_text(s, 3 + t.x, 45 + t.y, t.text, 0)) << depth << t.text;
            } else {
                // Embossed: the white copy lies one pixel right and down, over the shadow one.
                EXPECT_TRUE(shows_text(s, 3 + t.x + 1, 45 + t.y + 1, t.text, col_white))
                    << depth << t.text;
                // The box checked is the text's width in the dialog font and 16 rows tall.
                const int w = text_length(dialog_font(), t.text);
                // A disabled text must have no colour 0 in its box, only the shadow and white
                // copies.
                EXPECT_EQ(count_colour(s, 3 + t.x, 45 + t.y, w, 16, 0), 0) << t.text;
                EXPECT_GT(count_colour(s, 3 + t.x, 45 + t.y, w, 16, col_shadow), 0) << t.text;
            }
        }
        // Restart Game is the only enabled-or-not item that draws nothing in the label column.
        EXPECT_EQ(count_colour(s, 3 + 140, 45 + 44, 25, 16, 0), 0) << "Restart has no label";
        struct Underline {
            int x1, x2, row;
            bool enabled;
        };
        // Each underline lies 15 rows below its text, e.g. 4 + 15 = 19 for New Game.
        const Underline lines[] = {{19, 30, 19, true},  {20, 28, 39, true},  {19, 30, 59, false},
                                   {28, 33, 86, true},  {20, 28, 106, true}, {20, 29, 133, false},
                                   {29, 34, 160, true}};
        for (const Underline &u : lines) {
            const int colour = u.enabled ? 0 : col_shadow;
            EXPECT_EQ(getpixel(s, 3 + u.x1, 45 + u.row), colour) << depth << " row " << u.row;
            EXPECT_EQ(getpixel(s, 3 + u.x2, 45 + u.row), colour) << depth << " row " << u.row;
            // The pixel one past x2 must differ, so each underline ends exactly at x2.
            EXPECT_NE(getpixel(s, 3 + u.x2 + 1, 45 + u.row), colour) << depth << " row " << u.row;
            if (!u.enabled) {
                // A disabled underline is embossed like its text: a white copy one right and one
                // down.
                EXPECT_EQ(getpixel(s, 3 + u.x2 + 1, 45 + u.row + 1), col_white) << u.row;
            }
        }
        finish();
    }
}

// Without bars the titles sit at y 9, the panel starts at (0,18) and items keep the same 6 and 3
// offsets from the panel.
TEST(MenuPanels, WithoutBarsTheGamePanelStartsAtTheEdge)
{
    Layout l;
    l.fullscreen = 0;
    prepare(l);
    open_by_mouse(GAME_X, 9);
    move_to(400, 400);
    ASSERT_EQ(menu_open, 1);
    const Region &panel = regions[region_count - 8];
    EXPECT_EQ(panel.x, 0);
    EXPECT_EQ(panel.y, 18);
    EXPECT_EQ(regions[region_count - 7].x, 6);
    EXPECT_EQ(regions[region_count - 7].y, 21);
    EXPECT_TRUE(shows_text(screen, 20, 18 + 4, "New Game", 0));
    finish();
}

TEST_F(Interface, HighlightFollowsThePointerOverEnabledItems)
{
    open_by_mouse(GAME_X);
    const int select = item_region(403), statistics = item_region(405);
    // x 125 lies between the text and the key label, showing that the whole item width is hot.
    move_to(125, mid_y(select));   // between the text and the label
    EXPECT_EQ(highlighted_id(), 403);
    EXPECT_EQ(regions[select].hover, 1);
    // The highlighted item is filled with the title colour and draws its text, key label and
    // underline in white.
    EXPECT_EQ(getpixel(screen, 10, 68), col_title);
    EXPECT_TRUE(shows_text(screen, 23, 69, "Select Game", col_white));
    EXPECT_TRUE(shows_text(screen, 143, 69, "F3", col_white));
    EXPECT_EQ(getpixel(screen, 23, 84), col_white) << "the underline too";

    // Over a disabled item the highlight stays where it was.
    move_to(mid_x(select), 97);   // over Restart Game, which is disabled
    EXPECT_EQ(highlighted_id(), 403) << "a disabled item is never highlighted";

    move_to(125, mid_y(statistics));
    EXPECT_EQ(highlighted_id(), 405);
    EXPECT_EQ(regions[select].hover, 0);
    // Moving on repaints the old item in the face colour with dark text.
    EXPECT_EQ(getpixel(screen, 10, 68), col_face);
    EXPECT_TRUE(shows_text(screen, 23, 69, "Select Game", 0));
    EXPECT_EQ(getpixel(screen, 10, 115), col_title);
    EXPECT_TRUE(screen_shows_back_buffer()) << "the pointer drawn over the repainted items";
}

// Each row opens Game on a fresh game and presses once at one spot, checking whether the menu
// stays open, whether a command follows, and that the board and cards are left untouched.
TEST(MenuPress, WhatAPressChoosesOrLeavesAlone)
{
    enum Where { DISABLED_ITEM, OPEN_TITLE, EMPTY_TABLE, A_CARD, ITEM_NOT_YET_HIGHLIGHTED,
                 HIGHLIGHTED_ITEM };
    struct Case {
        Where where;
        bool stays_open;
        bool request;
        const char *why;
    };
    const Case cases[] = {
        {DISABLED_ITEM, true, false, "Restart Game is disabled"},
        {OPEN_TITLE, true, false, "the title of the open menu"},
        {EMPTY_TABLE, false, false, "empty table closes without a command"},
        {A_CARD, true, false, "another listed region: the board does not get the press"},
        {ITEM_NOT_YET_HIGHLIGHTED, true, false, "the hover pass has not reached it"},
        {HIGHLIGHTED_ITEM, false, true, "chosen on the press"},
    };
    for (const Case &c : cases) {
        prepare();
        start_game(START_NUMBERED, 1);
        open_by_mouse(GAME_X);
        // Looked up before the press so the card's region can be checked afterwards.
        const int card = card_region(board[8][5]);
        // The default spot lies on the empty table.
        int x = 400, y = 140;
        switch (c.where) {
        case DISABLED_ITEM:
            x = mid_x(item_region(404));
            y = mid_y(item_region(404));
            move_to(x, y);
            break;
        // No move: the pointer is already on the title from opening the menu.
        case OPEN_TITLE:
            x = GAME_X;
            y = TITLE_Y;
            break;
        case EMPTY_TABLE:
            break;
        case A_CARD:
            x = mid_x(card);
            y = mid_y(card);
            move_to(x, y);
            break;
        // No move: the press arrives at the item's middle before any hover pass has highlighted
        // it.
        case ITEM_NOT_YET_HIGHLIGHTED:
            x = mid_x(item_region(402));
            y = mid_y(item_region(402));
            break;
        case HIGHLIGHTED_ITEM:
            x = mid_x(item_region(402));
            y = mid_y(item_region(402));
            move_to(x, y);
            break;
        }
        // Snapshot of the whole board so any card moved by the press would show.
        const std::vector<int> dealt(&board[0][0], &board[0][0] + sizeof board / sizeof(int));
        pass(x, y, 1);
        EXPECT_EQ(menu_open == 1, c.stays_open) << c.why;
        // New Game over a game in progress asks first: the loop serves the request in the
        // pass of the press.
        EXPECT_EQ(dialog_kind == DIALOG_CONFIRM, c.request) << c.why;
        EXPECT_EQ(requests_raised(), 0) << c.why << ": nothing is left waiting";
        EXPECT_EQ(dialog_pending, 0) << c.why;
        EXPECT_EQ(regions[card].pressed, 0) << c.why << ": the board rests while a menu is open";
        EXPECT_EQ(selection_active, 0) << c.why << ": no card was selected";
        EXPECT_EQ(std::vector<int>(&board[0][0], &board[0][0] + sizeof board / sizeof(int)), dealt)
            << c.why;
        finish();
    }
}

// What the menu bar offers, as it shows: the Extra's title and its items follow the picture
// background's usability and the player; the Help panel holds its four items.
TEST(MenuPanels, TitlesAndItemsFollowPictureAndPlayer)
{
    struct Case {
        int depth, background, mplayer;
        std::vector<const char *> extras;   // the Extra's items top down; none: no such menu
        const char *why;
    };
    const Case cases[] = {
        {32, 1, 1, {"Change Background", "SONGBAY"}, "both"},
        {32, 1, 0, {"Change Background"}, "picture only"},
        {32, 0, 1, {"SONGBAY"}, "player only: SONGBAY at the top"},
        {8, 1, 1, {"SONGBAY"}, "8 bits: no picture background"},
        {8, 1, 0, {}, "8 bits without the player: no menu"},
        {32, 0, 0, {}, "felt without the player: no menu"},
    };
    for (const Case &c : cases) {
        Layout l;
        l.depth = c.depth;
        l.background = c.background;
        l.mplayer = c.mplayer;
        prepare(l);
        const bool exists = !c.extras.empty();
        EXPECT_TRUE(shows_text(screen, 14, 27, "Game", 0)) << c.why;
        EXPECT_TRUE(shows_text(screen, 64, 27, "Help", 0)) << c.why;
        // The Extra's title is drawn only when the menu exists.
        EXPECT_EQ(shows_text(screen, 107, 27, "Extra's", 0), exists) << c.why;

        const int count = region_count;
        // Where there is no Extra's menu, the press there opens nothing and adds no regions.
        open_by_mouse(EXTRAS_X);
        move_to(400, 400);
        EXPECT_EQ(menu_open, exists ? 1 : 0) << c.why;
        EXPECT_EQ(region_count - count, exists ? 1 + static_cast<int>(c.extras.size()) : 0)
            << c.why << ": the panel and one region per item";
        for (size_t k = 0; k < c.extras.size(); k++)
            EXPECT_TRUE(shows_text(screen, 88 + 20, 49 + 20 * static_cast<int>(k), c.extras[k], 0))
                << c.why << ": " << c.extras[k];
        finish();
    }

    // The default layout is used for the Help panel checks.
    prepare();
    open_by_mouse(HELP_X);
    move_to(400, 400);
    ASSERT_EQ(menu_open, 1);
    struct Item {
        const char *text;
        int y;   // panel-local; a separator follows Help
    };
    const Item help[] = {
        {"Help", 4}, {"Credits", 31}, {"About Tresselin", 51}, {"About Author", 71}};
    for (int k = 0; k < 4; k++) {
        // Help item ids start at ID_HELP_ITEMS and there must be exactly four.
        EXPECT_GE(item_region(ID_HELP_ITEMS + k), 0) << help[k].text;
        EXPECT_TRUE(shows_text(screen, 45 + 20, 45 + help[k].y, help[k].text, 0)) << help[k].text;
    }
    EXPECT_LT(item_region(ID_HELP_ITEMS + 4), 0) << "four items only";
    finish();
}

// With the player and no picture background, the Extra's panel holds one item, id 422, at the top.
TEST(MenuPanels, ExtrasWithOnlyThePlayerHoldsSongbayAtTheTop)
{
    Layout l;
    l.mplayer = 1;
    prepare(l);
    const int count = region_count;
    open_by_mouse(EXTRAS_X);
    ASSERT_EQ(menu_open, 1);
    // Two regions: the panel and its single item.
    ASSERT_EQ(region_count, count + 2);
    move_to(400, 400);
    EXPECT_EQ(regions[count].x, 88);
    // A one-item panel is 26 high; the two-item panel below is 46, 20 more.
    EXPECT_EQ(regions[count].h, 26);
    EXPECT_EQ(regions[count + 1].id, 422);
    EXPECT_EQ(regions[count + 1].y, 48);
    EXPECT_EQ(regions[count + 1].w, 196);
    EXPECT_TRUE(shows_text(screen, 88 + 20, 49, "SONGBAY", 0));
    EXPECT_TRUE(shows_text(screen, 88 + 184, 49, "F9", 0));
    EXPECT_EQ(getpixel(screen, 88 + 20, 64), 0) << "underline under the S";

    ui::key(0x0868);   // h chooses it
    // The move runs a pass in which the loop serves the request: the window opens and the request
    // is cleared.
    move_to(300, 300);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(player_window_open, 1) << "SONGBAY asks for the player window; the loop opens it";
    EXPECT_EQ(player_open_request, 0);
    EXPECT_EQ(browser_open, 0);
    finish();
}

TEST(MenuPanels, ExtrasWithPictureAndPlayer)
{
    Layout l;
    l.mplayer = 1;
    l.background = 1;
    prepare(l);
    open_by_mouse(EXTRAS_X);
    ASSERT_EQ(menu_open, 1);
    // The panel is the third-last region, followed by its two items.
    const Region &panel = regions[region_count - 3];
    EXPECT_EQ(panel.h, 46);
    EXPECT_TRUE(shows_text(screen, 88 + 20, 49, "Change Background", 0));
    EXPECT_TRUE(shows_text(screen, 88 + 184, 49, "F8", 0));
    EXPECT_TRUE(shows_text(screen, 88 + 20, 69, "SONGBAY", 0));
    EXPECT_TRUE(shows_text(screen, 88 + 184, 69, "F9", 0));
    EXPECT_EQ(getpixel(screen, 88 + 20, 69 + 15), 0);

    // Ids follow position: SONGBAY is 423 here as the second item, but 422 when it is alone.
    const int songbay = item_region(423);
    move_to(mid_x(songbay), mid_y(songbay));
    ASSERT_EQ(highlighted_id(), 423);
    // Only SONGBAY is chosen: the player window opens and the browser stays closed.
    click(mid_x(songbay), mid_y(songbay));
    EXPECT_EQ(player_window_open, 1);
    EXPECT_EQ(browser_open, 0);
    finish();
}

} // namespace
