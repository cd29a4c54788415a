// Outcome and statistics: the file (packed, through a temporary file), the streak rules, the
// start-up count, the win step with and without a special layout, and the 8-bit celebration.
#include "table_fixture.h"

#include <cstdio>
#include <fstream>
#include <tuple>

using namespace table;

namespace {

std::vector<int> stats_fields(const GameStats &s)
{
    return {s.finished,         s.wins,   s.losses,     s.best_win_streak,
            s.best_loss_streak, s.streak, s.last_result};
}

std::vector<int> on_disk()
{
    GameStats keep = game_stats;
    load_stats();
    GameStats read = game_stats;
    game_stats = keep;
    return stats_fields(read);
}

void result(bool won)
{
    cards_left = won ? 0 : 17;
    if (won)
        game_stats.finished = 1;
    record_result();
}

}   // namespace

TEST_F(GameTable, FirstStartCreatesThePackedFile)
{
    load_stats();
    EXPECT_EQ(stats_fields(game_stats), (std::vector<int>{1, 0, 0, 0, 0, 0, -1}));
    std::ifstream f("statistics.fyl", std::ios::binary);
    ASSERT_TRUE(f.good());
    char magic[4] = {};
    f.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "slh!") << "the library's packed packfile";
    EXPECT_FALSE(std::ifstream("statistics.fyl.tmp").good()) << "the temporary file is gone";
    EXPECT_EQ(on_disk(), (std::vector<int>{1, 0, 0, 0, 0, 0, -1}));
}

TEST_F(GameTable, StreakRules)
{
    struct Step {
        bool won;
        std::vector<int> after;   // finished, wins, losses, best win, best loss, streak, last
    };
    struct Case {
        const char *why;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a first win", {{true, {1, 1, 0, 1, 0, 1, 1}}}},
        {"a first loss", {{false, {1, 0, 1, 0, 1, -1, 0}}}},
        {"two wins then three losses",
         {{true, {1, 1, 0, 1, 0, 1, 1}},
          {true, {1, 2, 0, 2, 0, 2, 1}},
          {false, {1, 2, 1, 2, 1, -1, 0}},
          {false, {1, 2, 2, 2, 2, -2, 0}},
          {false, {1, 2, 3, 2, 3, -3, 0}}}},
        {"a win after losses starts a new streak",
         {{false, {1, 0, 1, 0, 1, -1, 0}}, {true, {1, 1, 1, 1, 1, 1, 1}}}},
    };
    for (const Case &c : cases) {
        load_stats();
        game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
        session_won = session_lost = 0;
        int won = 0, lost = 0;
        for (const Step &s : c.steps) {
            game_stats.finished = 0;
            result(s.won);
            (s.won ? won : lost)++;
            EXPECT_EQ(stats_fields(game_stats), s.after) << c.why;
            EXPECT_EQ(on_disk(), s.after) << c.why << ": saved at once";
        }
        EXPECT_EQ(session_won, won) << c.why;
        EXPECT_EQ(session_lost, lost) << c.why;
    }
}

TEST_F(GameTable, GameLeftPendingCountsAsLostAtTheNextStart)
{
    load_stats();
    start_game(START_NUMBERED, 5);
    EXPECT_EQ(on_disk()[0], 0) << "the deal marks a game pending";
    // The next start-up.
    load_stats();
    count_unfinished_game();
    EXPECT_EQ(stats_fields(game_stats), (std::vector<int>{1, 0, 1, 0, 1, -1, 0}));
    EXPECT_EQ(on_disk(), stats_fields(game_stats));
    EXPECT_EQ(session_lost, 0) << "the session counters are this run's";
}

TEST_F(GameTable, WinStepCountsOnlyRealGames)
{
    struct Case {
        int special;
        int wins_after;
        const char *why;
    };
    const Case cases[] = {
        {0, 1, "a numbered deal counts"},
        {1, 0, "a special layout never counts"},
        {2, 0, "the face-down deal never counts"},
    };
    for (const Case &c : cases) {
        load_stats();
        game_stats = {1, 0, 0, 0, 0, 0, RESULT_NONE};
        write_stats();
        compose_screen(0);   // ends a special layout, so the flag is set after it
        special_deal = c.special;
        reset_game();
        record_deal_start();   // writes nothing while a special deal is on
        EXPECT_EQ(on_disk()[0], c.special == 0 ? 0 : 1) << c.why;
        table_hover_enabled = 1;
        select_game_state = 0;
        cards_left = 0;
        win_step();
        EXPECT_EQ(table_hover_enabled, 0) << c.why;
        EXPECT_EQ(select_game_state, 1) << c.why;
        EXPECT_EQ(on_disk()[1], c.wins_after) << c.why;
        EXPECT_EQ(game_stats.wins, c.wins_after) << c.why;
    }
    special_deal = 0;
}

TEST_F(GameTable, NoCelebrationAboveEightBits)
{
    build({{{"KH", "", "", "", "", "", "", ""}}, {}, {}});
    BITMAP *before = create_bitmap(800, 600);
    blit(screen, before, 0, 0, 0, 0, 800, 600);
    cards_left = 0;
    win_step();
    EXPECT_TRUE(same_area(screen, 0, 0, before, 0, 0, 800, 600));
    EXPECT_EQ(game_stats.wins, 1) << "but the win counts";
    destroy_bitmap(before);
}

TEST(Celebration, EightBitPicturesAndBlankFace)
{
    table::prepare(8);
    struct Case {
        int fullscreen, status_bar;
        int pic_x, pic_y, congrats_x, congrats_y, win_x, win_y, square_x, square_y;
    };
    const Case cases[] = {
        {1, 0, 50, 190, 430, 250, 500, 330, 381, 79},
        {0, 1, 15, 159, 340, 180, 412, 260, 309, 79},
        {0, 0, 15, 159, 340, 180, 412, 260, 309, 52},
    };
    for (const Case &c : cases) {
        fullscreen = c.fullscreen;
        status_bar = c.status_bar;
        pointer_x = pointer_prev_x = 790;
        pointer_y = pointer_prev_y = 590;
        compose_screen(0);
        reset_game();
        celebrate_win();
        const std::string layout = std::to_string(c.fullscreen) + std::to_string(c.status_bar);

        // The 32 x 32 win picture in 10 x 10 blocks.
        BITMAP *win = data_bitmap(WIN_PICTURE);
        bool blocks = true;
        for (int j = 0; j < 32 && blocks; j++)
            for (int i = 0; i < 32 && blocks; i++)
                for (int k : {0, 9})
                    blocks = blocks && getpixel(screen, c.pic_x + 10 * i + k,
                                                c.pic_y + 10 * j + 9 - k) == getpixel(win, i, j);
        EXPECT_TRUE(blocks) << layout;

        // The texts, 3 x 5 enlargements of the dialog font on the felt.
        BITMAP *text = create_bitmap(200, 26);
        for (const auto &t : {std::make_tuple("Congratulations", c.congrats_x, c.congrats_y, 300),
                              std::make_tuple("You Win", c.win_x, c.win_y, 200)}) {
            clear_to_color(text, col_felt);
            textout_ex(text, dialog_font(), std::get<0>(t), 0, 0, makecol(128, 248, 240), -1);
            bool same = true;
            for (int j = 0; j < 16; j++)
                for (int i = 0; 3 * i < std::get<3>(t); i++)
                    same = same && getpixel(screen, std::get<1>(t) + 3 * i + 2,
                                            std::get<2>(t) + 5 * j + 4) == getpixel(text, i, j);
            EXPECT_TRUE(same) << layout << " " << std::get<0>(t);
        }
        destroy_bitmap(text);

        // The face box's square is plain felt.
        for (int d : {0, 16, 32})
            EXPECT_EQ(getpixel(screen, c.square_x + d, c.square_y + d), col_felt) << layout;
    }
    fullscreen = status_bar = 0;
    table::finish();
}

TEST(Celebration, TheLastCardsGoingHomeWinTheGame)   // through the press, in 8 bits
{
    table::prepare(8);
    load_stats();
    build({{{"KC", "KS", "", "", "", "", "", ""}}, {{"", "", "", ""}}, {{"QC", "KD", "KH", "QS"}}});
    const GameStats before = game_stats;
    start_recording();
    click_card(code_of("KC"));
    point_at_cell(0);
    ASSERT_EQ(pending_move, 2);
    click(mouse_pos_x, mouse_pos_y);
    // The player's move, then the automatic play empties the table.
    EXPECT_EQ(joined(move_log()), "KC>fc KC>home KS>home");
    EXPECT_EQ(cards_left, 0);
    EXPECT_EQ(game_stats.wins, before.wins + 1);
    load_stats();
    EXPECT_EQ(game_stats.wins, before.wins + 1) << "saved";
    EXPECT_EQ(table_hover_enabled, 0);
    EXPECT_EQ(select_game_state, 1);
    BITMAP *win = data_bitmap(WIN_PICTURE);
    EXPECT_EQ(getpixel(screen, 15 + 10 * 16 + 5, 159 + 10 * 16 + 5), getpixel(win, 16, 16))
        << "the celebration is on the table";
    table::finish();
}
