// SPDX-License-Identifier: MIT
// Release dispatch and the dialog manager: the title bar's close box (press strictly inside,
// release with its border), and the command paths of New Game, Select Game, Exit and Restart
// with and without a game in progress, through the confirmation's answers.
#include "interface_fixture.h"

#include "dialogs/confirm.h"
#include "table/moves.h"
#include "video/desktop_window.h"

#include <vector>

using namespace ui;

namespace {

// Taken with the CloseBox cases, the border lies at offsets 0 and 20 across and 0 and 18 down.
// Offset (10,9) is a point strictly inside the box.
constexpr int CLOSE_X = 773, CLOSE_Y = 6;   // the close box region, 20 x 18, bars on

// Flattens each column's BOARD_ROWS entries into one vector, so two whole deals compare with a
// single equality.
std::vector<int> board_now()
{
    std::vector<int> v;
    for (auto &column : board)
        v.insert(v.end(), column, column + BOARD_ROWS);
    return v;
}

// Clicks the confirmation's YES (+2) or NO (+3), or Select Game's Ok (+2) or Cancel (+3).
void click_control(int offset)
{
    ASSERT_GT(dialog_window, 0);
    // The offset is counted from the dialog window's region index, and the click lands on that
    // region's midpoint.
    const int r = dialog_window + offset;
    click(mid_x(r), mid_y(r));
}

// The press is held and then dragged off to (400,300) before the release. The box pops up, nothing
// quits, no dialog opens, and the screen matches the one before the press.
TEST_F(Interface, CloseBoxPressedThenReleasedOffItOnlyPopsUp)
{
    const auto before = clean_screen();
    move_to(CLOSE_X + 10, CLOSE_Y + 9);
    pass(CLOSE_X + 10, CLOSE_Y + 9, 1);
    EXPECT_EQ(regions[close_region].pressed, 1);
    // The box's 20 x 18 region is compared one pixel wider and taller, 21 x 19, so that its border
    // is included.
    EXPECT_FALSE(same_area(screen, CLOSE_X, CLOSE_Y, before->b, CLOSE_X, CLOSE_Y, 21, 19))
        << "pushed in";
    EXPECT_EQ(getpixel(screen, CLOSE_X, CLOSE_Y), 0) << "pressed look: sunken edge";

    pass(400, 300, 1);
    release_at(400, 300);
    EXPECT_EQ(regions[close_region].pressed, 0);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_TRUE(same_screen(*before, *clean_screen())) << "it pops up again, nothing else";
    EXPECT_TRUE(screen_shows_back_buffer());
}

TEST(CloseBox, PressExcludesTheBorderReleaseIncludesIt)
{
    struct Case {
        int press_x, press_y, release_x, release_y;
        bool game;
        int quits, confirmation;
        const char *why;
    };
    // Presses on a border pixel do nothing, but releases on a border count. The release at CLOSE_X
    // + 20 quits; the one at CLOSE_X + 21 does not. The press is tested as strictly inside and the
    // release as inclusive.
    const Case cases[] = {
        {CLOSE_X + 10, CLOSE_Y + 9, CLOSE_X + 10, CLOSE_Y + 9, false, 1, 0, "no game: quit"},
        {CLOSE_X + 10, CLOSE_Y + 9, CLOSE_X + 10, CLOSE_Y + 9, true, 0, 1,
         "a game: the confirmation instead"},
        {CLOSE_X, CLOSE_Y + 9, CLOSE_X, CLOSE_Y + 9, false, 0, 0, "a press on the border"},
        {CLOSE_X + 10, CLOSE_Y + 18, CLOSE_X + 10, CLOSE_Y + 18, false, 0, 0,
         "a press on the bottom border"},
        {CLOSE_X + 10, CLOSE_Y + 9, CLOSE_X + 20, CLOSE_Y + 9, false, 1, 0,
         "a release on the right border counts"},
        {CLOSE_X + 10, CLOSE_Y + 9, CLOSE_X + 10, CLOSE_Y, false, 1, 0,
         "a release on the top border counts"},
        {CLOSE_X + 10, CLOSE_Y + 9, CLOSE_X + 21, CLOSE_Y + 9, false, 0, 0,
         "a pixel beyond the border does not"},
    };
    for (const Case &c : cases) {
        // This is a plain TEST, not the fixture, so each case sets up and tears down its own state
        // through prepare and finish.
        prepare();
        if (c.game)
            start_game(START_NUMBERED, 7);
        move_to(c.press_x, c.press_y);
        pass(c.press_x, c.press_y, 1);
        pass(c.release_x, c.release_y, 0);   // the release is seen in this pass ...
        pass(c.release_x, c.release_y, 0);   // ... and dispatched in this one
        EXPECT_EQ(quit_requested, c.quits) << c.why;
        // A confirmation is expected only when a game is in progress. confirm_for_exit records
        // that the confirmation was raised by the close box.
        EXPECT_EQ(dialog_kind == DIALOG_CONFIRM ? 1 : 0, c.confirmation) << c.why;
        EXPECT_EQ(confirm_for_exit, c.confirmation) << c.why;
        EXPECT_EQ(regions[close_region].pressed, 0) << c.why;
        finish();
    }
}

TEST_F(Interface, ReleaseWithNothingPressedChangesNothing)
{
    start_game(START_NUMBERED, 3);
    move_to(CLOSE_X + 10, CLOSE_Y + 9);
    const auto before = clean_screen();
    // A release is faked with no region pressed while the pointer rests on the close box. The flag
    // is cleared again so that later passes do not see a stale release.
    left_released = 1;
    release_dispatch();
    left_released = 0;
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(dialog_pending, 0);
    EXPECT_TRUE(same_screen(*before, *clean_screen()));
}

// The board a deal of game_number lays out, checked after the board was read.
void expect_deal_of_game_number(const std::vector<int> &dealt, const char *why)
{
    EXPECT_GE(game_number, 0) << why;
    EXPECT_LT(game_number, 32000) << why << ": New Game picks 0-31999";
    // deal_ms lays the deal over the board, so the caller must capture the board before calling.
    // The check then passes only if the captured board is exactly deal game_number.
    deal_ms(game_number);
    EXPECT_EQ(board_now(), dealt) << why << ": the board is deal " << game_number;
}

// Each command path of the dialog manager once, from its request through the answer a player
// gives, with what it leaves: the dialog it asked with, whether the loop ends, the losses
// recorded and the deal on the table.
TEST(Dispatcher, RequestGameAndAnswerGiveDialogQuitLossesAndDeal)
{
    // DEALT_BY_NEW_GAME starts from a New Game with nothing on the table, because the cases expect
    // Restart enabled only after such a deal. OVER_AFTER_NEW_GAME is the same deal marked
    // finished.
    enum Setup { NO_GAME, GAME_9, DEALT_BY_NEW_GAME, OVER_AFTER_NEW_GAME };
    enum Answer { NONE, YES, NO, OK_617, OK_EMPTY, CANCEL };
    enum Deal { NO_DEAL, SAME_DEAL, RANDOM_DEAL, DEAL_617, SAME_NUMBER_AFRESH };
    struct Case {
        Setup setup;
        int request;
        Answer answer;
        int dialog, quits, losses;
        Deal deal;
        int restart;   // the Restart item afterwards
        const char *why;
    };
    const Case cases[] = {
        {NO_GAME, REQ_NEW_GAME, NONE, DIALOG_NONE, 0, 0, RANDOM_DEAL, 1,
         "New Game with nothing on the table deals at once and enables Restart"},
        {GAME_9, REQ_NEW_GAME, NO, DIALOG_CONFIRM, 0, 0, SAME_DEAL, 0,
         "New Game asks; NO keeps it"},
        {GAME_9, REQ_NEW_GAME, YES, DIALOG_CONFIRM, 0, 1, RANDOM_DEAL, 0,
         "YES: a loss and a new deal; only New Game with no game in progress enables Restart"},
        {NO_GAME, REQ_SELECT_GAME, CANCEL, DIALOG_SELECT_GAME, 0, 0, NO_DEAL, 0,
         "Select Game opens at once; Cancel deals nothing"},
        {NO_GAME, REQ_SELECT_GAME, OK_617, DIALOG_SELECT_GAME, 0, 0, DEAL_617, 0,
         "Ok deals the typed number"},
        {NO_GAME, REQ_SELECT_GAME, OK_EMPTY, DIALOG_SELECT_GAME, 0, 0, NO_DEAL, 0,
         "Ok with an empty field changes no game"},
        {GAME_9, REQ_EXIT, NO, DIALOG_CONFIRM, 0, 0, SAME_DEAL, 0, "Exit asks; NO keeps the game"},
        {GAME_9, REQ_EXIT, YES, DIALOG_CONFIRM, 1, 1, SAME_DEAL, 0,
         "YES records the loss and quits"},
        {NO_GAME, REQ_EXIT, NONE, DIALOG_NONE, 1, 0, NO_DEAL, 0, "nothing to lose: quits at once"},
        {DEALT_BY_NEW_GAME, REQ_RESTART, YES, DIALOG_CONFIRM, 0, 1, SAME_NUMBER_AFRESH, 1,
         "Restart asks; YES deals the same number again, fresh"},
        {DEALT_BY_NEW_GAME, REQ_RESTART, NO, DIALOG_CONFIRM, 0, 0, SAME_DEAL, 1,
         "Restart asks; NO keeps the game as it is played"},
        {OVER_AFTER_NEW_GAME, REQ_RESTART, NONE, DIALOG_NONE, 0, 0, SAME_NUMBER_AFRESH, 1,
         "the game over: Restart deals again without asking"},
    };
    for (const Case &c : cases) {
        prepare();
        if (c.setup == GAME_9) {
            start_game(START_NUMBERED, 9);
        } else if (c.setup != NO_GAME) {
            // With no game yet, this New Game request deals at once (the first case below) and
            // enables Restart, which the Restart cases need.
            menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
            dialog_pending = 1;
            move_to(400, 500);
            ASSERT_EQ(restart_enabled, 1) << c.why;
        }
        // number and first are taken before any play. SAME_NUMBER_AFRESH can then require the
        // redeal to match the untouched first board.
        const int number = game_number;
        const std::vector<int> first = board_now();
        // The loop takes the first column from 1 whose bottom card has rank 3 or more, stopping at
        // 8, so the click selects rather than sends a low card home. selection_active then tells
        // the game as played (1) from a fresh deal (0).
        if (cards_left > 0) {   // some play: a card selected that does not go home at once
            int column = 1;
            while (column < 8 && rank_of(bottom_card(column)) < 3)
                column++;
            const int card = card_region(bottom_card(column));
            move_to(mid_x(card), mid_y(card));   // the pointer gets there, as a hand moves it
            click(mid_x(card), mid_y(card));
            ASSERT_EQ(selection_active, 1) << c.why;
        }
        // Setting cards_left to 0 after the selection marks the game over, so Restart is served
        // without asking.
        if (c.setup == OVER_AFTER_NEW_GAME)
            cards_left = 0;

        // A menu command reaches the dialog manager as a flag in menu_request plus dialog_pending.
        // The following pointer move runs the pass that serves it.
        menu_request[MENU_GAME][c.request] = 1;
        dialog_pending = 1;
        move_to(400, 501);
        // dialog_kind counts only while a dialog window is open; otherwise the case must expect
        // DIALOG_NONE.
        EXPECT_EQ(dialog_window > 0 ? dialog_kind : DIALOG_NONE, c.dialog) << c.why;
        if (c.dialog == DIALOG_CONFIRM) {
            EXPECT_EQ(window_open, 1) << c.why;
            EXPECT_EQ(keys_enabled, 0) << c.why;
            EXPECT_EQ(table_hover_enabled, 0) << c.why;
            EXPECT_TRUE(shows_text(screen, 240 + 20, 245 + 40, CONFIRM_TEXT, 0)) << c.why;
            EXPECT_EQ(confirm_for_exit, c.request == REQ_EXIT ? 1 : 0) << c.why;
            EXPECT_EQ(confirm_for_restart, c.request == REQ_RESTART ? 1 : 0) << c.why;
        }
        if (c.answer == OK_617)
            for (int code : {0x0436, 0x0331, 0x0937})   // 6, 1, 7 (scan codes do not matter)
                keys_once(code);
        if (c.answer != NONE)
            click_control(c.answer == YES || c.answer == OK_617 || c.answer == OK_EMPTY ? 2 : 3);

        const std::vector<int> dealt = board_now();   // before anything else deals
        EXPECT_EQ(dialog_window, -1) << c.why;
        EXPECT_EQ(window_open, 0) << c.why;
        EXPECT_EQ(quit_requested, c.quits) << c.why;
        EXPECT_EQ(game_stats.losses, c.losses) << c.why;
        if (c.quits == 1) {
            EXPECT_EQ(game_stats.finished, 1) << c.why << ": no counted game is left pending";
        }
        EXPECT_EQ(session_lost, c.losses) << c.why;
        EXPECT_EQ(restart_enabled, c.restart) << c.why;
        EXPECT_EQ(confirm_for_exit, 0) << c.why << ": the reason is consumed by the answer";
        EXPECT_EQ(confirm_for_restart, 0) << c.why;
        EXPECT_EQ(requests_raised(), 0) << c.why;
        EXPECT_EQ(dialog_pending, 0) << c.why;
        // Each deal outcome is checked through different evidence. NO_DEAL relies on the empty
        // table and the "no game" Select Game state. SAME_DEAL relies on the unchanged number and
        // the selection still held. RANDOM_DEAL and DEAL_617 re-deal the number and compare.
        // SAME_NUMBER_AFRESH compares with the first board and requires the selection gone.
        switch (c.deal) {
        case NO_DEAL:
            EXPECT_EQ(cards_left, 0) << c.why;
            EXPECT_EQ(select_game_state, 1) << c.why << ": no game in progress";
            break;
        case SAME_DEAL:
            EXPECT_EQ(game_number, number) << c.why;
            EXPECT_EQ(cards_left, 52) << c.why;
            EXPECT_EQ(selection_active, 1) << c.why << ": the game as it was played";
            if (c.quits == 0) {
                EXPECT_EQ(select_game_state, 0) << c.why << ": a game is in progress";
            }
            break;
        case RANDOM_DEAL:
            EXPECT_EQ(cards_left, 52) << c.why;
            expect_deal_of_game_number(dealt, c.why);
            break;
        case DEAL_617:
            EXPECT_EQ(game_number, 617) << c.why;
            EXPECT_EQ(cards_left, 52) << c.why;
            EXPECT_EQ(select_game_state, 0) << c.why;
            expect_deal_of_game_number(dealt, c.why);
            break;
        case SAME_NUMBER_AFRESH:
            EXPECT_EQ(game_number, number) << c.why;
            EXPECT_EQ(cards_left, 52) << c.why;
            EXPECT_EQ(dealt, first) << c.why;
            EXPECT_EQ(selection_active, 0) << c.why << ": a fresh deal";
            break;
        }
        finish();
    }
}

// A deal by New Game leaves the titles to the hover pass; a click on a card with the pointer
// not moved since must still take the card, not open the Game menu.
TEST_F(Interface, AClickRightAfterANewDealTakesTheCardNotTheMenu)
{
    // The fixture starts with nothing on the table, so this first New Game deals immediately. The
    // pointer then moves over column 1's bottom card.
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    const int card = card_region(bottom_card(1));
    const int x = mid_x(card), y = mid_y(card);
    move_to(x, y);
    // The game is marked over, so the second New Game needs no confirmation.
    cards_left = 0;   // that game is over; the next New Game deals at once
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    // The pass is run at the pointer's current position, so the deal happens without any pointer
    // movement before the click.
    pass(x, y, 0);    // the deal, the pointer where it was
    ASSERT_EQ(cards_left, 52);
    click(x, y);
    EXPECT_EQ(menu_open, 0) << "no menu opened by a press on the table";
    EXPECT_EQ(selection_active, 1) << "the card under the pointer is taken";
}

TEST_F(Interface, SelectGameWithAGameAsksFirstThenOpensKeepingTheOldDeal)
{
    // F3 with a game in progress asks first, and select_game_state is 2 while that confirmation is
    // pending. YES records the loss and opens Select Game in the same pass without touching the
    // board. Cancel leaves the old deal playable, with select_game_state back to 0.
    start_game(START_NUMBERED, 617);
    const std::vector<int> dealt = board_now();
    simulate_keypress(0x3100);   // F3
    move_to(400, 500);
    move_to(400, 501);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(select_game_state, 2);

    click_control(2);   // YES
    EXPECT_EQ(dialog_kind, DIALOG_SELECT_GAME) << "opened in the same pass";
    EXPECT_EQ(game_stats.losses, 1) << "the abandoned game counts as lost";
    EXPECT_EQ(session_lost, 1);
    EXPECT_EQ(board_now(), dealt) << "the old deal stays until a number is chosen";

    click_control(3);   // Cancel
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(board_now(), dealt);
    EXPECT_EQ(cards_left, 52) << "the old deal is still playable";
    EXPECT_EQ(window_open, 0);
    EXPECT_EQ(keys_enabled, 1);
    EXPECT_EQ(select_game_state, 0);
    // A press on a card in column 1 now marks its region pressed, showing that input to the table
    // was given back when the dialog closed.
    const int card = card_region(board[1][6]);
    click(mid_x(card), mid_y(card));
    EXPECT_EQ(regions[card].pressed, 1) << "the board takes presses again";
}

TEST_F(Interface, SelectGameWithoutAGameOpensAtOnceAgainAndAgain)
{
    // Each round opens Select Game straight away, because no game is in progress. After Cancel,
    // select_game_state returns to 1 each time.
    for (int i = 0; i < 2; i++) {
        menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
        dialog_pending = 1;
        move_to(400, 500 + i);
        ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME) << i;
        click_control(3);   // Cancel
        EXPECT_EQ(dialog_window, -1);
        EXPECT_EQ(select_game_state, 1);
    }
}

TEST_F(Interface, ExitWithAGameNoKeepsItAndALaterNewGameDoesNotQuit)
{
    start_game(START_NUMBERED, 9);
    menu_request[MENU_GAME][REQ_EXIT] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(confirm_for_exit, 1);
    // NO consumes confirm_for_exit, so the YES to the later New Game confirmation deals instead of
    // quitting.
    click_control(3);   // NO

    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 501);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    click_control(2);   // YES
    const std::vector<int> dealt = board_now();
    EXPECT_EQ(quit_requested, 0) << "the old Exit reason was consumed by NO";
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_stats.losses, 1);
    EXPECT_EQ(dialog_window, -1);
    expect_deal_of_game_number(dealt, "New Game after Exit's NO");
}

TEST_F(Interface, AHoverLookLeftUnderADialogOpensNoMenu)
{
    // (32,36) lies on the Game title. Its hover look is left on screen when F3 opens Select Game,
    // and a click there must neither open the menu nor close the dialog.
    move_to(32, 36);   // Game shows the hover look
    ASSERT_EQ(open_menu, 0);
    keys_once(0x3100);   // F3
    move_to(32, 36);
    ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    click(32, 36);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(dialog_kind, DIALOG_SELECT_GAME);
}

TEST_F(Interface, CloseBoxRestsUnderAnOpenMenu)
{
    // The menu is opened by a press and release on its title. While it is open, a click on the
    // close box presses nothing and asks nothing. The click at (400,140) closes the menu, and only
    // then does the close box raise the confirmation.
    start_game(START_NUMBERED, 12);
    move_to(32, 36);
    pass(32, 36, 1);
    release_at(32, 36);
    ASSERT_EQ(menu_open, 1);
    move_to(CLOSE_X + 10, CLOSE_Y + 9);
    click(CLOSE_X + 10, CLOSE_Y + 9);
    EXPECT_EQ(regions[close_region].pressed, 0);
    EXPECT_EQ(dialog_window, -1) << "no confirmation over the menu";
    EXPECT_EQ(menu_open, 1) << "a listed region: the menu stays open";
    click(400, 140);
    EXPECT_EQ(menu_open, 0);
    click(CLOSE_X + 10, CLOSE_Y + 9);
    EXPECT_EQ(dialog_kind, DIALOG_CONFIRM) << "with the menu closed it asks";
}

// The desktop's close button reaches the loop as a request from the library's input thread; the
// loop serves it as the close box's release, without needing the bars.
TEST_F(Interface, DesktopCloseButtonActsAsTheCloseBox)
{
    // The request is only noted here; the pass run by move_to serves it. With no game the run
    // ends. With a game a confirmation opens, and a second request while it is open leaves that
    // dialog as it is.
    note_close_request();
    move_to(400, 500);
    EXPECT_EQ(quit_requested, 1) << "no game: the run ends";
    quit_requested = 0;

    start_game(START_NUMBERED, 12);
    note_close_request();
    move_to(400, 501);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM) << "a game in progress: asked first";
    EXPECT_EQ(confirm_for_exit, 1);
    EXPECT_EQ(quit_requested, 0);
    note_close_request();
    move_to(400, 502);
    EXPECT_EQ(dialog_kind, DIALOG_CONFIRM) << "asking again changes nothing";
    click_control(2);   // YES
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(game_stats.losses, 1) << "the abandoned game counts as lost";
    quit_requested = 0;
}

TEST_F(Interface, DesktopCloseButtonOverAnOpenMenuClosesItAndAsks)
{
    start_game(START_NUMBERED, 12);
    move_to(32, 36);
    pass(32, 36, 1);
    release_at(32, 36);
    ASSERT_EQ(menu_open, 1);
    // The pending close request closes the open menu and then asks. take_close_request returning
    // false shows the request was cleared once it was served.
    note_close_request();
    move_to(400, 140);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(take_close_request(), false) << "served once";
}

TEST_F(Interface, RequestsWaitingWhileADialogIsOpenAreDropped)
{
    start_game(START_NUMBERED, 12);
    // Select Game is opened directly. The New Game and Restart requests raised over it are
    // discarded: no new window, no new regions, and all flags cleared.
    open_select_game();
    const int window = dialog_window, count = region_count;
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    menu_request[MENU_GAME][REQ_RESTART] = 1;
    dialog_pending = 1;
    run_dialog_requests();
    EXPECT_EQ(dialog_window, window);
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    EXPECT_EQ(requests_raised(), 0);
    EXPECT_EQ(dialog_pending, 0);
}

TEST_F(Interface, ExtrasFirstItemPicksBrowserOrPlayer)
{
    struct Case {
        int background;
        int browser, player;
    };
    // Extras item 0 raises browser_request when background is 1 and player_open_request when it is
    // 0. background is reset at the end for later tests.
    for (const Case &c : {Case{1, 1, 0}, Case{0, 0, 1}}) {
        background = c.background;
        browser_request = player_open_request = 0;
        menu_request[MENU_EXTRAS][0] = 1;
        dialog_pending = 1;
        run_dialog_requests();
        EXPECT_EQ(browser_request, c.browser);
        EXPECT_EQ(player_open_request, c.player);
    }
    background = 0;
}

}   // namespace
