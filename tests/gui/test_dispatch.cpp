// Release dispatch and the dialog manager: the title bar's close box (press strictly inside,
// release with its border), and the command paths of New Game, Select Game, Exit and Restart
// with and without a game in progress, through the confirmation's answers.
#include "interface_fixture.h"

#include "dialogs/confirm.h"
#include "table/moves.h"

#include <vector>

using namespace ui;

namespace {

constexpr int CLOSE_X = 773, CLOSE_Y = 6;   // the close box region, 20 x 18, bars on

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
    const int r = dialog_window + offset;
    click(mid_x(r), mid_y(r));
}

TEST_F(Interface, CloseBoxPressedThenReleasedOffItOnlyPopsUp)
{
    const auto before = clean_screen();
    move_to(CLOSE_X + 10, CLOSE_Y + 9);
    pass(CLOSE_X + 10, CLOSE_Y + 9, 1);
    EXPECT_EQ(regions[close_region].pressed, 1);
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
        prepare();
        if (c.game)
            start_game(START_NUMBERED, 7);
        move_to(c.press_x, c.press_y);
        pass(c.press_x, c.press_y, 1);
        pass(c.release_x, c.release_y, 0);   // the release is seen in this pass ...
        pass(c.release_x, c.release_y, 0);   // ... and dispatched in this one
        EXPECT_EQ(quit_requested, c.quits) << c.why;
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
    left_released = 1;
    release_dispatch();
    left_released = 0;
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(dialog_pending, 0);
    EXPECT_TRUE(same_screen(*before, *clean_screen()));
}

TEST_F(Interface, NewGameWithoutAGameDealsAtOnce)
{
    srand(11);
    const int expected = rand() % 32000;
    srand(11);
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    run_dialog_requests();
    EXPECT_EQ(dialog_window, -1) << "nothing to ask";
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_number, expected);
    deal_ms(expected);
    const std::vector<int> dealt = board_now();
    start_game(START_NUMBERED, expected);
    EXPECT_EQ(board_now(), dealt);
    EXPECT_EQ(restart_enabled, 1);
    EXPECT_EQ(open_menu, 0) << "so the hover pass repaints the titles";
    EXPECT_EQ(dialog_pending, 0);
    EXPECT_EQ(requests_raised(), 0);
}

TEST_F(Interface, NewGameWithAGameAsksAndNoKeepsIt)
{
    start_game(START_NUMBERED, 100);
    const std::vector<int> dealt = board_now();
    keys_once(K_F2);
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(window_open, 1);
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_EQ(table_hover_enabled, 0);
    EXPECT_TRUE(shows_text(screen, 240 + 20, 245 + 40, CONFIRM_TEXT, 0));
    click_control(3);   // NO
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(board_now(), dealt);
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_stats.losses, 0);
    EXPECT_EQ(select_game_state, 0) << "a game is in progress";
}

TEST_F(Interface, SelectGameWithAGameAsksFirstThenOpensKeepingTheOldDeal)
{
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
    const int card = card_region(board[1][6]);
    click(mid_x(card), mid_y(card));
    EXPECT_EQ(regions[card].pressed, 1) << "the board takes presses again";
}

TEST_F(Interface, SelectGameWithoutAGameOpensAtOnceAgainAndAgain)
{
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
    const std::vector<int> dealt = board_now();
    menu_request[MENU_GAME][REQ_EXIT] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(confirm_for_exit, 1);
    click_control(3);   // NO
    EXPECT_EQ(confirm_for_exit, 0);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(board_now(), dealt);

    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 501);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    srand(5);
    const int expected = rand() % 32000;
    srand(5);
    click_control(2);   // YES
    EXPECT_EQ(quit_requested, 0) << "the old Exit reason was consumed by NO";
    EXPECT_EQ(game_number, expected);
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_stats.losses, 1);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(restart_enabled, 0) << "only a New Game with no game in progress enables it";
}

TEST_F(Interface, ExitWithAGameYesRecordsTheLossAndQuits)
{
    start_game(START_NUMBERED, 9);
    menu_request[MENU_GAME][REQ_EXIT] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    click_control(2);   // YES
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(game_stats.losses, 1);
    EXPECT_EQ(game_stats.finished, 1);
}

TEST_F(Interface, ExitWithoutAGameQuitsAtOnce)
{
    menu_request[MENU_GAME][REQ_EXIT] = 1;
    dialog_pending = 1;
    run_dialog_requests();
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(dialog_window, -1);
}

TEST_F(Interface, RestartDealsTheSameNumberAgain)
{
    // New Game with nothing on the table enables Restart.
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    run_dialog_requests();
    ASSERT_EQ(restart_enabled, 1);
    const int number = game_number;
    const std::vector<int> dealt = board_now();
    const int card = card_region(board[1][6]);
    click(mid_x(card), mid_y(card));   // some play: a card selected

    keys_once(0x0700);   // Alt+G
    keys_once(0x1272);   // r
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    EXPECT_EQ(confirm_for_restart, 1);
    click_control(2);   // YES
    EXPECT_EQ(game_number, number);
    EXPECT_EQ(board_now(), dealt);
    EXPECT_EQ(confirm_for_restart, 0);
    EXPECT_EQ(game_stats.losses, 1);
    EXPECT_EQ(selection_active, 0) << "a fresh deal";

    // With the game over (nothing in progress) Restart deals again without asking.
    cards_left = 0;
    menu_request[MENU_GAME][REQ_RESTART] = 1;
    dialog_pending = 1;
    run_dialog_requests();
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_number, number);
    EXPECT_EQ(game_stats.losses, 1);
}

TEST_F(Interface, SelectGameOkDealsTheTypedNumber)
{
    menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    for (int code : {0x0436, 0x0331, 0x0937})   // 6, 1, 7 (scan codes do not matter)
        keys_once(code);
    EXPECT_EQ(typed_number, 617);
    click_control(2);   // Ok
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(game_number, 617);
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(select_game_state, 0);
    deal_ms(617);
    const std::vector<int> dealt = board_now();
    start_game(START_NUMBERED, 617);
    EXPECT_EQ(board_now(), dealt);
}

TEST_F(Interface, SelectGameOkWithAnEmptyFieldChangesNoGame)
{
    menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    click_control(2);   // Ok
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(cards_left, 0);
    EXPECT_EQ(select_game_state, 1);
}

TEST_F(Interface, AHoverLookLeftUnderADialogOpensNoMenu)
{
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

TEST_F(Interface, RequestsWaitingWhileADialogIsOpenAreDropped)
{
    start_game(START_NUMBERED, 12);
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
