// SPDX-License-Identifier: MIT
// Outcome and statistics: the file (packed, through a temporary file, a damaged one set aside),
// the streak rules, one result a deal, the start-up count, the win step with and without a
// special layout, and the 8-bit celebration.
#include "table_fixture.h"

#include "dialogs/confirm.h"
#include "platform/write_behind.h"
#include "support/full_disk.h"
#include "video/keys.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace table;

namespace {

using Fields = std::vector<int>;   // finished, wins, losses, best win, best loss, streak, last

Fields stats_fields(const GameStats &s)
{
    return {s.finished,         s.wins,   s.losses,     s.best_win_streak,
            s.best_loss_streak, s.streak, s.last_result};
}

// Every complete 28-byte record of the file, read with the library's own unpacking, once the
// records handed to the writer are there.
std::vector<Fields> records_on_disk()
{
    wait_for_pending_writes();
    std::vector<Fields> out;
    PACKFILE *f = pack_fopen("statistics.fyl", "rp");
    if (!f)
        return out;
    unsigned char b[28];
    while (pack_fread(b, 28, f) == 28) {
        Fields r;
        for (int i = 0; i < 7; i++)
            r.push_back((int)(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 |
                              (unsigned)b[4 * i + 3] << 24));
        out.push_back(r);
    }
    pack_fclose(f);
    return out;
}

Fields on_disk()
{
    const auto all = records_on_disk();
    return all.empty() ? Fields{} : all.back();
}

// The test's own files go down after the game's last record has landed, never under it.
void write_records(const std::vector<Fields> &recs, int extra_bytes = 0)
{
    wait_for_pending_writes();
    PACKFILE *f = pack_fopen("statistics.fyl", "wp");
    ASSERT_NE(f, nullptr);
    for (const auto &r : recs)
        for (int v : r)
            pack_iputl(v, f);
    for (int i = 0; i < extra_bytes; i++)
        pack_putc(7, f);
    pack_fclose(f);
}

void forget_record()
{
    wait_for_pending_writes();
    remove("statistics.fyl");
}

std::string slurp(const char *path)
{
    wait_for_pending_writes();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A deal starts and ends: won when `won`, abandoned with cards on the table otherwise.
void play_deal(bool won)
{
    special_deal = 0;
    record_deal_start();
    cards_left = won ? 0 : 17;
    if (won)
        game_stats.finished = 1;   // as the win step does before counting
    record_result();
}

}   // namespace

TEST_F(GameTable, AMissingFileIsCreatedPacked)
{
    load_stats();
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, 0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(slurp("statistics.fyl").substr(0, 4), "slh!") << "the library's packed packfile";
    EXPECT_EQ(records_on_disk(), std::vector<Fields>{(Fields{1, 0, 0, 0, 0, 0, -1})});
    EXPECT_TRUE(no_work_copies(".")) << "the temporary file is gone";
}

TEST_F(GameTable, TheLastCompleteRecordCounts)
{
    write_records({{1, 3, 4, 2, 2, -1, 0}, {1, 5, 6, 3, 2, 2, 1}});
    load_stats();
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, 5, 6, 3, 2, 2, 1}));

    write_records({{1, 5, 6, 3, 2, 2, 1}}, 13);   // a torn second record
    load_stats();
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, 5, 6, 3, 2, 2, 1}));
    EXPECT_NE(access("statistics.fyl.bad", F_OK), 0) << "a torn last record is no damage";
}

TEST_F(GameTable, StreakRules)
{
    struct Case {
        const char *why;
        std::vector<std::pair<bool, Fields>> steps;   // won, the record after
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
        SCOPED_TRACE(c.why);
        forget_record();
        load_stats();
        session_won = session_lost = 0;
        int won = 0, lost = 0;
        for (const auto &[w, after] : c.steps) {
            play_deal(w);
            (w ? won : lost)++;
            EXPECT_EQ(stats_fields(game_stats), after);
            EXPECT_EQ(records_on_disk(), std::vector<Fields>{after}) << "saved at once, whole";
        }
        EXPECT_EQ(session_won, won);
        EXPECT_EQ(session_lost, lost);
    }
}

TEST_F(GameTable, ADealHasOneResult)
{
    struct Case {
        const char *why;
        std::vector<bool> results;   // what each later call would count: true a win
        Fields after;
    };
    const Case cases[] = {
        {"abandoned twice: one loss", {false, false}, {1, 0, 1, 0, 1, -1, 0}},
        {"abandoned, then won: still the loss", {false, true}, {1, 0, 1, 0, 1, -1, 0}},
        {"won, then abandoned: still the win", {true, false}, {1, 1, 0, 1, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        forget_record();
        load_stats();
        session_won = session_lost = 0;
        special_deal = 0;
        record_deal_start();
        for (bool won : c.results) {
            cards_left = won ? 0 : 17;
            if (won)
                game_stats.finished = 1;   // as the win step does
            record_result();
        }
        EXPECT_EQ(stats_fields(game_stats), c.after);
        EXPECT_EQ(on_disk(), c.after);
        EXPECT_EQ(session_won + session_lost, 1);
        play_deal(true);   // the next deal counts again
        EXPECT_EQ(game_stats.wins + game_stats.losses, 2);
    }
}

// Select Game with a game on the table -> YES (the loss counts, the deal stays) -> Cancel ->
// F2 -> YES: the same deal abandoned again is not a second loss.
TEST_F(GameTable, SelectGameCancelledThenF2CountsTheDealOnce)
{
    load_stats();
    start_game(START_NUMBERED, 11);
    auto control = [](int offset) {
        ASSERT_GT(dialog_window, 0);
        const Region &r = regions[dialog_window + offset];
        click(r.x + r.w / 2, r.y + r.h / 2);
        pass(r.x + r.w / 2, r.y + r.h / 2, 0);   // the pass that dispatches the release
    };
    raise_menu_request(MENU_GAME, REQ_SELECT_GAME);
    pass(400, 500, 0);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    control(2);   // YES
    EXPECT_EQ(game_stats.losses, 1);
    ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    ASSERT_EQ(cards_left, 52) << "the old deal stays on the table";
    control(3);   // Cancel
    ASSERT_EQ(dialog_window, -1);
    simulate_keypress(K_F2);
    pass(400, 500, 0);   // the key raises New Game ...
    pass(400, 500, 0);   // ... which the next pass serves: a game is on, so it asks
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    control(2);   // YES: a new deal
    EXPECT_EQ(game_stats.losses, 1) << "one deal, one loss";
    EXPECT_EQ(on_disk()[2], 1);
    EXPECT_EQ(game_stats.finished, 0) << "the new deal is pending";
}

TEST_F(GameTable, AGameLeftPendingCountsAsLostAtTheNextStart)
{
    struct Case {
        Fields before, after;
        const char *why;
    };
    const Case cases[] = {
        {{0, 4, 1, 4, 1, 2, 1}, {1, 4, 2, 4, 1, -1, 0}, "after a win the streak turns to -1"},
        {{0, 4, 1, 4, 1, -1, 0}, {1, 4, 2, 4, 2, -2, 0}, "after a loss it grows"},
        {{0, 0, 0, 0, 0, 0, -1}, {1, 0, 1, 0, 1, -1, 0}, "first game ever"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        write_records({c.before});
        load_stats();
        session_lost = 0;
        count_unfinished_game();
        EXPECT_EQ(stats_fields(game_stats), c.after);
        EXPECT_EQ(records_on_disk(), std::vector<Fields>{c.after});
        EXPECT_EQ(session_lost, 0) << "start-up never touches the session counters";
        count_unfinished_game();
        EXPECT_EQ(stats_fields(game_stats), c.after) << "counted once";
    }

    // A real deal marks the game pending on disk; the next start counts it.
    forget_record();
    load_stats();
    start_game(START_NUMBERED, 5);
    EXPECT_EQ(on_disk()[0], 0) << "the deal marks a game pending";
    load_stats();
    count_unfinished_game();
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, 0, 1, 0, 1, -1, 0}));

    // A finished record is not rewritten: two records on disk stay two.
    write_records({{1, 1, 1, 1, 1, 1, 1}, {1, 2, 2, 2, 2, 2, 1}});
    load_stats();
    count_unfinished_game();
    EXPECT_EQ(records_on_disk().size(), 2u);
}

// A record the game could not have written is damaged, whole bytes or not: it is set aside
// as statistics.fyl.bad, the console says so, and a fresh record starts on disk.
TEST_F(GameTable, ADamagedRecordIsSetAsideAndSaid)
{
    const int M = INT_MAX;
    struct Case {
        const char *why;
        std::vector<Fields> records;   // packed; none with raw text instead
        std::string raw;
    };
    const Case cases[] = {
        {"not packed at all", {}, "garbage that is not packed at all"},
        {"empty", {}, ""},
        {"negative counts", {{1, -5, -7, 0, 0, 0, -1}}, ""},
        {"a last result of 42", {{1, 3, 3, 3, 3, 3, 42}}, ""},
        {"finished neither 0 nor 1", {{2, 0, 0, 0, 0, 0, -1}}, ""},
        {"a best streak above its count", {{1, 1, 0, 5, 0, 1, 1}}, ""},
        {"a streak longer than the best", {{1, 9, 9, 2, 2, 5, 1}}, ""},
        {"a streak against the last result", {{1, 3, 3, 3, 3, -3, 1}}, ""},
        {"a losing streak at INT_MIN", {{1, 0, M, 0, M, INT_MIN, 0}}, ""},
        {"results with no last result", {{1, 4, 0, 4, 0, 0, -1}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        wait_for_pending_writes();
        remove("statistics.fyl.bad");
        if (c.records.empty())
            std::ofstream("statistics.fyl", std::ios::binary | std::ios::trunc) << c.raw;
        else
            write_records(c.records);
        const std::string damaged = slurp("statistics.fyl");
        ::testing::internal::CaptureStdout();
        load_stats();
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(stats_fields(game_stats), (Fields{1, 0, 0, 0, 0, 0, -1}));
        EXPECT_EQ(slurp("statistics.fyl.bad"), damaged) << "kept byte for byte";
        EXPECT_EQ(records_on_disk(), std::vector<Fields>{(Fields{1, 0, 0, 0, 0, 0, -1})});
        EXPECT_NE(said.find("statistics.fyl.bad"), std::string::npos) << said;
        play_deal(true);
        EXPECT_EQ(on_disk(), (Fields{1, 1, 0, 1, 0, 1, 1})) << "the fresh record counts on";
    }
    // Saturated but possible records are not damage: they count on without wrapping.
    write_records({{1, M, M, M, M, M, 1}});
    remove("statistics.fyl.bad");
    load_stats();
    play_deal(true);
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, M, M, M, M, M, 1}));
    play_deal(false);
    EXPECT_EQ(stats_fields(game_stats), (Fields{1, M, M, M, M, -1, 0}));
    EXPECT_NE(access("statistics.fyl.bad", F_OK), 0);
}

// When the record cannot be written, memory keeps counting, the disk keeps its last whole
// record, no temporary file is left, the console says it once, and the next result tries
// again.
TEST_F(GameTable, AFailedWriteIsSaidOnceAndTriedAgain)
{
    static std::unique_ptr<ForeseenWorkNames> names;
    load_stats();
    play_deal(true);
    const Fields saved = on_disk();
    struct Case {
        const char *why;
        void (*block)();
        void (*unblock)();
    };
    const Case cases[] = {
        {"a folder at every name the work copy could take",
         [] {
             names.reset(new ForeseenWorkNames);
             mkdir(ForeseenWorkNames::work_path("statistics.fyl").c_str(), 0755);
         },
         [] {
             rmdir(ForeseenWorkNames::work_path("statistics.fyl").c_str());
             names.reset();
         }},
        {"a read-only start folder", [] { chmod(start_dir, 0555); },
         [] { chmod(start_dir, 0755); }},
        {"a full disk", make_disk_full, give_disk_room},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (geteuid() == 0 && c.block == cases[1].block)
            continue;   // root writes into a read-only folder all the same
        c.block();
        const Fields before = on_disk();
        ::testing::internal::CaptureStdout();
        play_deal(false);
        play_deal(false);
        wait_for_pending_writes();   // the writer says it
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(on_disk(), before) << "the old file stays whole";
        const size_t first = said.find("could not be written");
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find("could not be written", first + 1), std::string::npos)
            << "said once: " << said;
        EXPECT_TRUE(no_work_copies(".")) << "no temporary file left";
        c.unblock();
        play_deal(true);
        EXPECT_EQ(on_disk(), stats_fields(game_stats)) << "the next result is saved";
    }
    EXPECT_NE(saved, on_disk());
}

// A start folder deeper than a path buffer holds: the record stays in that folder, whatever
// folder is current when a result comes (the picture code and the browser change it).
TEST_F(GameTable, AStartFolderDeeperThanAPathBufferKeepsItsRecord)
{
    const std::string top = start_dir;
    const std::string part(60, 'd');
    for (int i = 0; i < 6; i++) {
        ASSERT_EQ(mkdir(part.c_str(), 0755), 0);
        ASSERT_EQ(chdir(part.c_str()), 0);
    }
    char buf[PATH_SIZE];
    ASSERT_FALSE(current_dir(buf, sizeof buf)) << "the folder is deeper than a path buffer";
    ASSERT_TRUE(hold_current_dir(start_dir, sizeof start_dir));
    ASSERT_EQ(mkdir("bg", 0755), 0);
    load_stats();
    ASSERT_EQ(chdir("bg"), 0);
    play_deal(false);
    play_deal(true);
    wait_for_pending_writes();
    EXPECT_NE(access("statistics.fyl", F_OK), 0) << "nothing lands in the current folder";
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(records_on_disk(), std::vector<Fields>{(Fields{1, 1, 1, 1, 1, 1, 1})});
    load_stats();
    EXPECT_EQ(game_stats.wins + game_stats.losses, 2) << "read back from the deep folder";
    snprintf(start_dir, sizeof start_dir, "%s", top.c_str());   // for the fixture's clean-up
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
