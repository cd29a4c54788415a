// SPDX-License-Identifier: MIT
// Board model and deals: the two generators against known deals, every MS number and a
// sample of Alrand numbers dealing a whole deck, can_stack, the special layouts, the geometry,
// find_card_above and the start of a game.
#include "table_fixture.h"

#include <cstdio>

using namespace table;

namespace {

// Joins the names of board[c][row] for columns first_column to last_column inclusive, with a space
// only between names, so row 0 of cascades 1 to 8 reads as eight names and no leading or trailing
// space; it reads the shared board, so it shows whatever the last deal or layout left there.
std::string row_text(int row, int first_column, int last_column)
{
    std::string s;
    for (int c = first_column; c <= last_column; c++)
        s += (s.empty() ? "" : " ") + name_of(board[c][row]);
    return s;
}

// Each of the 52 codes exactly once, 7 cards in cascades 1-4 and 6 in 5-8, nothing else.
std::string deck_problem()
{
    // Counts how often each code 0 to 51 appears in the dealt rows; after the sweep, any count
    // other than 1 is reported.
    int seen[52] = {};
    // Cascades are numbered 1 to 8, so column 0 must hold CARD_NONE in every row.
    for (int r = 0; r < BOARD_ROWS; r++)
        if (board[0][r] != CARD_NONE)
            return "column 0 used";
    for (int c = 1; c <= 8; c++) {
        // Cascades 1 to 4 take 7 cards and 5 to 8 take 6, so 4 × 7 + 4 × 6 = 52 slots hold the
        // whole deck.
        const int height = c <= 4 ? 7 : 6;
        for (int r = 0; r < BOARD_ROWS; r++) {
            const int code = board[c][r];
            // Rows above the deal height must hold cards and every row from the height down must
            // be CARD_NONE, so both a gap and an extra card are caught.
            if (r < height) {
                if (!is_card(code))
                    return "hole in cascade " + std::to_string(c);
                seen[code]++;
            } else if (code != CARD_NONE) {
                return "card below the deal in cascade " + std::to_string(c);
            }
        }
    }
    // A duplicate leaves some other code unseen; whichever of the two has the lower code is
    // reported first.
    for (int code = 0; code < 52; code++)
        if (seen[code] != 1)
            return name_of(code) + " dealt " + std::to_string(seen[code]) + " times";
    // An empty string means the deck is whole, which is why callers compare against "" or test
    // empty().
    return "";
}

} // namespace

TEST(Deals, KnownRows)   // the numbered games players know, and our own face-down deal
{
    // alrand picks the generator, and row is the board row compared across the cascades.
    struct Case {
        bool alrand;
        int number, row;
        const char *cards;
    };
    const Case cases[] = {
        {false, 1, 0, "JD 2D 9H JC 5D 7H 7C 5H"},
        {false, 1, 6, "6S 9C 2H 6H"},
        {false, 617, 0, "7D AD 5C 3S 5S 8C 2D AH"},
        {true, 1, 0, "3D 6S JS AD 8H 5H QD 7S"},
        {true, 10897, 0, "QD 9D TC 5C 6C 7H 7S KS"},
    };
    for (const Case &c : cases) {
        if (c.alrand)
            deal_alrand(c.number);
        else
            deal_ms(c.number);
        // Only cascades 1 to 4 reach row 6, so that row is compared over four columns and every
        // other row over eight.
        const int last = c.row == 6 ? 4 : 8;
        EXPECT_EQ(row_text(c.row, 1, last), c.cards)
            << (c.alrand ? "Alrand " : "MS ") << c.number << " row " << c.row;
    }
}

TEST(Deals, SameNumberSameDealWhateverCameBefore)   // the generator is made anew per deal
{
    // Rows 0 and 5 together form a 16-card fingerprint of deal 10897. The deals with both
    // generators in between must not change it, which shows that no generator state carries over
    // from one deal to the next.
    deal_alrand(10897);
    const std::string first = row_text(0, 1, 8) + row_text(5, 1, 8);
    deal_alrand(12345);
    deal_ms(7);
    deal_alrand(10897);
    EXPECT_EQ(row_text(0, 1, 8) + row_text(5, 1, 8), first);
}

TEST(Deals, EveryMsNumberDealsTheWholeDeck)
{
    // Runs all 32001 numbers from 0 to 32000 inclusive and stops at the first broken deal, so one
    // fault reports once instead of thousands of times.
    for (int n = 0; n <= 32000; n++) {   // 0 comes from New Game's random draw
        deal_ms(n);
        const std::string problem = deck_problem();
        if (!problem.empty()) {
            ADD_FAILURE() << "MS " << n << ": " << problem;
            return;
        }
    }
}

TEST(Deals, AlrandSampleDealsTheWholeDeck)
{
    // Steps of 1999993 give 2001 samples from 0 to 3999986000. The next step, 4001985993, still
    // fits in an unsigned 32-bit value, so the loop ends without wrapping around.
    for (unsigned n = 0; n < 4000000000u; n += 1999993u) {
        deal_alrand(n);
        const std::string problem = deck_problem();
        if (!problem.empty()) {
            ADD_FAILURE() << "Alrand " << n << ": " << problem;
            return;
        }
    }
}

TEST(Deals, SettingsChooseTheGenerator)
{
    struct Case {
        int ms, alrand;
        bool expect_alrand;
        const char *why;
    };
    const Case cases[] = {
        {1, 0, false, "MS chosen"},
        {0, 1, true, "Alrand chosen"},
        {1, 1, true, "a hand-edited file with both: the Alrand deal runs second and stays"},
        {0, 0, false, "neither: the MS deal rather than whatever lay on the board"},
    };
    for (const Case &c : cases) {
        // These globals are the saved generator choice that deal_numbered reads. They are set back
        // to MS-only after the loop so later tests start from that setting.
        ms_deal = c.ms;
        alrand_deal = c.alrand;
        deal_numbered(1);
        EXPECT_EQ(row_text(0, 1, 8), c.expect_alrand ? "3D 6S JS AD 8H 5H QD 7S"
                                                     : "JD 2D 9H JC 5D 7H 7C 5H")
            << c.why;
    }
    ms_deal = 1;
    alrand_deal = 0;
}

TEST(CanStack, Rules)
{
    struct Case {
        // can_stack(upper, lower) asks whether lower may go onto upper and returns 1 or 0, which
        // is why expected is an int.
        int upper, lower, expected;
        const char *why;
    };
    const Case cases[] = {
        {code_of("8C"), code_of("7H"), 1, "red seven on black eight"},
        {code_of("8S"), code_of("7D"), 1, "red seven on black eight"},
        {code_of("8H"), code_of("7C"), 1, "black seven on red eight"},
        {code_of("8C"), code_of("7S"), 0, "black on black"},
        {code_of("8D"), code_of("7H"), 0, "red on red"},
        {code_of("8C"), code_of("6H"), 0, "two ranks apart"},
        {code_of("7C"), code_of("8H"), 0, "higher onto lower"},
        {code_of("8C"), code_of("KH"), 0, "a king goes on no card"},
        {code_of("2C"), code_of("AH"), 1, "ace on a two"},
        {CARD_EMPTY_CASCADE, code_of("KH"), 1, "an empty cascade takes any card"},
        {CARD_EMPTY_CASCADE, code_of("AC"), 1, "an empty cascade takes any card"},
        {CARD_NONE, code_of("7H"), 0, "99 as upper never matches"},
        {code_of("8C"), CARD_NONE, 0, "99 as lower never matches"},
        {code_of("8C"), CARD_EMPTY_CASCADE, 0, "98 as lower never matches"},
        {CARD_EMPTY_CASCADE, CARD_EMPTY_CASCADE, 0, "98 as lower never matches"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(can_stack(c.upper, c.lower), c.expected) << c.why;
}

TEST(SpecialLayouts, DescendingColumns)
{
    // The layout puts kings first in the suit order S H D C and moves down by rank along each
    // cascade, so cascade 1 starts with all four kings and cascade 8 ends with the aces.
    // deck_problem confirms that it still has the shape of a deal.
    lay_out_descending_columns();
    EXPECT_EQ(deck_problem(), "");
    EXPECT_EQ(column_text(1), "KS KH KD KC QS QH QD");
    EXPECT_EQ(column_text(8), "2D 2C AS AH AD AC");
}

TEST(SpecialLayouts, DescendingRows)   // the aces end cascades 1-4, the twos cascades 5-8
{
    lay_out_descending_rows();
    EXPECT_EQ(deck_problem(), "");
    EXPECT_EQ(row_text(0, 1, 8), "KS KH KD KC QS QH QD QC");
    EXPECT_EQ(row_text(6, 1, 4), "AS AH AD AC");
    // The twos sit in row 5 because cascades 5 to 8 are only six cards deep.
    EXPECT_EQ(row_text(5, 5, 8), "2S 2H 2D 2C");
}

TEST(Geometry, CascadesAndCells)
{
    struct Case {
        int fullscreen, status_bar, background;
        int cascade1_x, cascade8_x;
        int free0_x, free3_x, home0_x, home3_x, cell_y, cell_w;
    };
    // The cascade positions depend only on fullscreen. The gap between cascades is (640 − 80) / 7
    // = 80 in fullscreen and (565 − 12) / 7 = 79 in a window. The status bar moves the cells down
    // to y 50 only in a window, and background shifts the cells by a pixel or so and widens them
    // to 73.
    const Case cases[] = {
        {1, 0, 0, 80, 640, 69, 285, 435, 651, 50, 72},
        {1, 1, 0, 80, 640, 69, 285, 435, 651, 50, 72},
        {0, 0, 0, 12, 565, 4, 220, 357, 573, 23, 72},
        {0, 1, 0, 12, 565, 4, 220, 357, 573, 50, 72},
        {1, 0, 1, 80, 640, 68, 287, 439, 658, 49, 73},
        {0, 0, 1, 12, 565, 3, 222, 353, 572, 22, 73},
        {0, 1, 1, 12, 565, 3, 222, 353, 572, 49, 73},
    };
    for (const Case &c : cases) {
        fullscreen = c.fullscreen;
        status_bar = c.status_bar;
        background = c.background;
        place_cells();
        // The label is the three flags in order, for example "011" for windowed, with status bar,
        // with background.
        const std::string layout = std::to_string(c.fullscreen) + std::to_string(c.status_bar) +
                                   std::to_string(c.background);
        EXPECT_EQ(cascade_x(1), c.cascade1_x) << layout;
        EXPECT_EQ(cascade_x(8), c.cascade8_x) << layout;
        EXPECT_EQ(cells[0].x, c.free0_x) << layout;
        EXPECT_EQ(cells[3].x, c.free3_x) << layout;
        EXPECT_EQ(cells[4].x, c.home0_x) << layout;
        EXPECT_EQ(cells[7].x, c.home3_x) << layout;
        // Cells 0 to 3 are free cells and 4 to 7 are home cells. All eight share one row, one size
        // and an empty code after place_cells.
        for (const Cell &cell : cells) {
            EXPECT_EQ(cell.y, c.cell_y) << layout;
            EXPECT_EQ(cell.w, c.cell_w) << layout;
            EXPECT_EQ(cell.h, 96) << layout;
            EXPECT_EQ(cell.code, CARD_NONE) << layout;
        }
        EXPECT_EQ(cells[3].kind, CELL_FREE);
        EXPECT_EQ(cells[4].kind, CELL_HOME);
    }
    // Resets the flags to the fixture's windowed, no-bar, no-background state that other tests
    // expect.
    fullscreen = status_bar = background = 0;
}

TEST_F(GameTable, FindCardAboveOnCardsCellsAndPlaceholders)
{
    // The layout lists the eight cascades, then the free cells (2C in cell 1), then the home
    // cells; 2C is the only card off the cascades.
    build({{{"KH QC", "", "5D", "", "", "9S 8H 7C", "", ""}}, {{"", "2C", "", ""}}, {}});
    struct Case {
        int region;
        int column, above_row, above_region;
        const char *why;
    };
    const Case cases[] = {
        {card_region(code_of("7C")), 6, 1, card_region(code_of("8H")), "covered above"},
        {card_region(code_of("KH")), 1, -1, -1, "row 0 has nothing above"},
        {card_region(code_of("QC")), 1, 0, card_region(code_of("KH")), "second card"},
        {placeholder_region(2), 2, -1, -1, "first empty cascade"},
        {placeholder_region(5), 5, -1, -1, "one of several empty cascades"},
        {placeholder_region(8), 8, -1, -1, "last empty cascade"},
    };
    for (const Case &c : cases) {
        // 77 matches no expected column, row or region, so a case that leaves an output unwritten
        // shows up as a mismatch.
        card_column = card_above_row = card_above = 77;
        EXPECT_TRUE(find_card_above(c.region)) << c.why;
        EXPECT_EQ(card_column, c.column) << c.why;
        EXPECT_EQ(card_above_row, c.above_row) << c.why;
        EXPECT_EQ(card_above, c.above_region) << c.why;
    }
    // A card in a free cell lies on no cascade: the results stay as they were.
    card_column = card_above_row = card_above = 77;
    EXPECT_FALSE(find_card_above(card_region(code_of("2C"))));
    EXPECT_EQ(card_column, 77);
    EXPECT_EQ(card_above_row, 77);
    EXPECT_EQ(card_above, 77);

    // 8H lies at row 1 of cascade 6 under 9S. The same region index that find_card_above returns
    // leads back to its code.
    const CardPlace p = locate_card(code_of("8H"));
    EXPECT_EQ(p.column, 6);
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(regions[card_region(code_of("8H"))].code, code_of("8H")) << "the index finds its region";
    EXPECT_EQ(locate_card(code_of("2C")).column, 0) << "a free-cell card is on no cascade";
}

TEST_F(GameTable, ResetGamePreparesTheModel)
{
    // Each field starts away from its reset value, so every expectation below shows that
    // reset_game wrote it.
    selected_region = 5;
    selection_active = 1;
    selection_enabled = 0;
    targets_stale = 1;
    card_targets_armed = 1;
    target_cell_count = 3;
    select_game_state = 1;
    reveal_active = 1;
    table_hover_enabled = 0;
    cards_left = 0;
    home_top[2] = 10;
    home_suit[2] = 2;
    compose_screen(0);
    reset_game();
    record_deal_start();   // what start_game does next: the model reset itself writes nothing
    EXPECT_EQ(selected_region, 0);
    EXPECT_EQ(selection_active, 0);
    EXPECT_EQ(selection_enabled, 1);
    EXPECT_EQ(targets_stale, 0);
    EXPECT_EQ(card_targets_armed, 0);
    EXPECT_EQ(target_cell_count, 0);
    EXPECT_EQ(select_game_state, 0);
    EXPECT_EQ(reveal_active, 0);
    EXPECT_EQ(table_hover_enabled, 1);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    EXPECT_EQ(cards_left, 52);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(home_top[k], CARD_NONE);
        EXPECT_EQ(home_suit[k], CARD_NONE);
    }
    for (const Cell &cell : cells)
        EXPECT_EQ(cell.code, CARD_NONE);
    // These positions equal the windowed, no-bar, no-background row of the geometry table, so
    // reset_game lays the cells out again for the current flags.
    EXPECT_EQ(cells[0].x, 4);
    EXPECT_EQ(cells[4].x, 357);
    // The deal counts from now: the pending mark is on disk.
    load_stats();
    EXPECT_EQ(game_stats.finished, 0);
}

TEST_F(GameTable, ResetGameTakesBackALatchedTargetPointer)
{
    build({{{"KH QC", "", "5D", "", "", "9S 8H 7C", "", ""}}, {}, {}});
    // Selecting 5D and pointing at empty cascade 2 latches the column-target pointer, which has
    // its own size and picture.
    click_card(code_of("5D"));
    point_at_column(2);
    ASSERT_EQ(pointer_mode, POINTER_COLUMN_TARGET);
    compose_screen(0);
    reset_game();
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    // The size goes back to the 11 × 20 arrow along with its picture, and the pending move is
    // dropped.
    EXPECT_EQ(pointer_w, 11);
    EXPECT_EQ(pointer_h, 20);
    EXPECT_EQ(pending_move, 0);
    EXPECT_TRUE(same_area(pointer_sprite, 0, 0, data_bitmap(ARROW_PICTURE), 0, 0, 11, 20))
        << "the arrow picture is back in use";
}

TEST_F(GameTable, StartGameDealsAndLaysOut)
{
    status_bar = 1;
    start_game(START_NUMBERED, 617);
    EXPECT_EQ(game_number, 617);
    EXPECT_EQ(special_deal, 0);
    EXPECT_EQ(cards_left, 52);
    // 160 is the cascade top with the status bar on. The first card's region sits at that y and at
    // the windowed cascade 1 x of 12.
    EXPECT_EQ(cascade_top, 160);
    EXPECT_EQ(row_text(0, 1, 8), "7D AD 5C 3S 5S 8C 2D AH");
    EXPECT_EQ(consistency_problem(), "");
    const int first = card_region(code_of("7D"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(regions[first].x, 12);
    EXPECT_EQ(regions[first].y, 160);

    struct Case {
        int kind;
        int special_after;
        const char *first_row;
        int number_after;   // game_number holds the number last dealt
    };
    const Case cases[] = {
        {START_DESCENDING_COLUMNS, 1, "KS QC TD 8H 6S 5D 3S 2D", 617},   // a layout, no deal
        {START_DESCENDING_ROWS, 1, "KS KH KD KC QS QH QD QC", 617},
        {START_FACE_DOWN, 2, "QD 9D TC 5C 6C 7H 7S KS", FACE_DOWN_DEAL},   // Alrand 10897 dealt
    };
    for (const Case &c : cases) {
        start_game(c.kind, 0);
        EXPECT_EQ(special_deal, c.special_after);
        EXPECT_EQ(row_text(0, 1, 8), c.first_row);
        EXPECT_EQ(consistency_problem(), "");
        EXPECT_EQ(game_number, c.number_after) << c.first_row;
    }
    // Clears the special flag and the status bar so the next test starts from an ordinary windowed
    // game.
    special_deal = 0;
    status_bar = 0;
}
