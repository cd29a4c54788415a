// SPDX-License-Identifier: MIT
// Selecting and moving: targets and capacity, the move engine's single-move sequences, moves
// onto empty cascades, the selection protocol, the target pointers and the automatic play.
// Everything goes through the real press and hover passes unless a test is about the engine
// underneath them.
#include "table_fixture.h"

#include "gui/menus.h"

using namespace table;

namespace {

bool is_target_region(int region)
{
    for (int t = 1; t <= target_region_count; t++)
        if (target_regions[t] == region)
            return true;
    return false;
}

std::vector<int> cell_targets()
{
    return std::vector<int>(target_cells + 1, target_cells + 1 + target_cell_count);
}

// Selects a card directly and computes its targets, as a press and a hover pass would.
void select_for_engine(const char *card)
{
    selected_region = card_region(code_of(card));
    regions[selected_region].pressed = 1;
    selection_active = 1;
    compute_targets();
}

// A press on the card, the pointer over the target cascade, a press there.
void play_to_column(const char *card, int column)
{
    click_card(code_of(card));
    point_at_column(column);
    ASSERT_EQ(pending_move, 1) << card << " to cascade " << column << " was not latched";
    int x = mouse_pos_x, y = mouse_pos_y;
    click(x, y);
}

void play_to_cell(const char *card, int k)
{
    click_card(code_of(card));
    point_at_cell(k);
    ASSERT_EQ(pending_move, 2) << card << " to cell " << k << " was not latched";
    int x = mouse_pos_x, y = mouse_pos_y;
    click(x, y);
}

}   // namespace

TEST(Capacity, Table)
{
    const int table_[5][5] = {{1, 2, 4, 7, 11},
                              {2, 4, 8, 14, 22},
                              {3, 6, 12, 21, 33},
                              {4, 8, 16, 28, 44},
                              {5, 10, 20, 35, 55}};
    for (int f = 0; f <= 4; f++)
        for (int e = 0; e <= 4; e++)
            EXPECT_EQ(capacity_for(f, e), table_[f][e]) << "f " << f << " e " << e;
}

TEST_F(GameTable, TargetsOfACardRunAndCells)
{
    // 5D on 6C with 7H above: the run 7H 6C 5D may go onto a black eight; 5D alone onto 6S.
    build({{{"KD 7H 6C 5D", "8S", "6S", "", "9D", "QH", "JS", "AC"}},
           {{"TC", "", "3H", ""}},
           {{"", "", "", ""}}});
    select_for_engine("5D");
    EXPECT_EQ(free_cells_empty, 2);
    EXPECT_EQ(empty_cascades, 1);
    EXPECT_EQ(move_capacity, 6);
    EXPECT_TRUE(is_target_region(card_region(code_of("8S")))) << "fits the run's top card";
    EXPECT_TRUE(is_target_region(card_region(code_of("6S")))) << "fits the selected card";
    EXPECT_TRUE(is_target_region(placeholder_region(4))) << "an empty cascade takes anything";
    EXPECT_FALSE(is_target_region(card_region(code_of("9D")))) << "same colour";
    EXPECT_FALSE(is_target_region(card_region(code_of("TC")))) << "free-cell cards take nothing";
    EXPECT_EQ(cell_targets(), (std::vector<int>{1, 3})) << "the empty free cells, in order";

    select_for_engine("AC");
    EXPECT_EQ(cell_targets(), (std::vector<int>{1, 3, 4, 5, 6, 7}))
        << "an ace gets every empty home cell";
}

TEST_F(GameTable, HomeCellTargetsFollowTheSuit)
{
    build({{{"2S", "2H", "KC", "QD", "", "", "", ""}},
           {{"TC", "TD", "TH", "TS"}},
           {{"", "AH", "", "AS"}}});
    select_for_engine("2S");
    EXPECT_EQ(cell_targets(), (std::vector<int>{7})) << "a two gets only its ace's cell";
    select_for_engine("2H");
    EXPECT_EQ(cell_targets(), (std::vector<int>{5}));
    select_for_engine("KC");
    EXPECT_TRUE(cell_targets().empty());
}

TEST_F(GameTable, FullCellsAndNoEmptyCascadeMoveOneCard)
{
    build(
        {{{"KD 7H 6C", "8S", "7D", "QS", "QH", "JS", "JH", "TS"}}, {{"TC", "9C", "3H", "4D"}}, {}});
    select_for_engine("6C");
    EXPECT_EQ(move_capacity, 1);
    EXPECT_TRUE(is_target_region(card_region(code_of("7D"))));
    EXPECT_FALSE(is_target_region(card_region(code_of("8S"))))
        << "a two-card run needs a free cell or an empty cascade";
}

TEST_F(GameTable, RunOfEightOffTheCapacityOfEightNotNine)
{
    // One free cell and two empty cascades: capacity 8.
    build({{{"KS 9C 8D 7S 6H 5C 4D 3S 2H", "TH", "", "", "JD", "KH TC 9D 8S 7H 6C 5D 4S 3H 2C",
             "QC", "QD"}},
           {{"", "5H", "6D", "7D"}},
           {}});
    select_for_engine("2H");
    EXPECT_EQ(move_capacity, 8);
    EXPECT_TRUE(is_target_region(card_region(code_of("TH")))) << "a run of eight";
    select_for_engine("2C");
    EXPECT_FALSE(is_target_region(card_region(code_of("JD")))) << "a run of nine";
    EXPECT_TRUE(is_target_region(placeholder_region(3))) << "the empty cascades stay targets";

    // And the run of eight arrives whole and in order.
    regions[card_region(code_of("2C"))].pressed = 0;
    select_for_engine("2H");
    move_run(card_region(code_of("TH")));
    EXPECT_EQ(column_text(2), "TH 9C 8D 7S 6H 5C 4D 3S 2H");
    EXPECT_EQ(column_text(1), "KS");
    EXPECT_EQ(board[3][0], CARD_EMPTY_CASCADE);
    EXPECT_EQ(board[4][0], CARD_EMPTY_CASCADE);
    EXPECT_EQ(cells[0].code, CARD_NONE);
    EXPECT_EQ(consistency_problem(), "");
}

// One free cell and two empty cascades carry eight cards. A player who presses JD for the run
// of nine from 2C up to TC anyway gets no move: no card leaves its place, and board, cells,
// regions and hover list still agree.
TEST_F(GameTable, ARunBeyondCapacityIsRefusedAndNothingMoves)
{
    build({{{"KS 9C 8D 7S 6H 5C 4D 3S 2H", "TH", "", "", "JD", "KH TC 9D 8S 7H 6C 5D 4S 3H 2C",
             "QC", "QD"}},
           {{"", "5H", "6D", "7D"}},
           {}});
    std::vector<std::string> columns;
    for (int c = 1; c <= 8; c++)
        columns.push_back(column_text(c));
    start_recording();
    click_card(code_of("2C"));
    ASSERT_EQ(selection_active, 1);
    ASSERT_EQ(move_capacity, 8);
    point_at_column(5);
    EXPECT_EQ(pending_move, 0) << "no target pointer over JD";
    click(mouse_pos_x, mouse_pos_y);
    EXPECT_EQ(joined(move_log()), "") << "no single move was made";
    for (int c = 1; c <= 8; c++)
        EXPECT_EQ(column_text(c), columns[c - 1]) << "cascade " << c;
    EXPECT_EQ(cells[0].code, CARD_NONE);
    EXPECT_EQ(name_of(cells[1].code), "5H");
    EXPECT_EQ(cards_left, 26) << "no card went home: 23 on the cascades, 3 in cells";
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, FourCardsThroughOneCellAndOneCascade)   // nine single moves
{
    build({{{"KH 7C 6D 5S 4H", "8H", "", "QS", "QH", "JS", "JH", "TS"}},
           {{"TC", "9C", "3H", ""}},
           {}});
    start_recording();
    play_to_column("4H", 2);
    EXPECT_EQ(joined(move_log()), "4H>fc 5S>e3 4H>5S 6D>fc 7C>8H 6D>7C 4H>fc 5S>6D 4H>5S");
    EXPECT_EQ(column_text(2), "8H 7C 6D 5S 4H");
    EXPECT_EQ(column_text(1), "KH");
    EXPECT_EQ(board[3][0], CARD_EMPTY_CASCADE);
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, SevenCardsThroughThreeEmptyCascades)   // nineteen single moves with merges
{
    build({{{"KH 7C 6D 5S 4H 3C 2D AS", "9S 8D", "", "", "", "QS", "QH", "JS"}},
           {{"TC", "9C", "3H", "4D"}},
           {}});
    select_for_engine("AS");
    start_recording();
    move_run(card_region(code_of("8D")));
    EXPECT_EQ(joined(move_log()), "AS>e5 2D>e4 3C>e3 2D>3C AS>2D 4H>e5 5S>e4 4H>5S 6D>e5 "
                                  "7C>8D 6D>7C 4H>e5 5S>6D 4H>5S AS>e5 2D>e4 3C>4H 2D>3C AS>2D")
        << "parking always takes the most recently emptied cascade";
    EXPECT_EQ(column_text(2), "9S 8D 7C 6D 5S 4H 3C 2D AS");
    for (int c = 3; c <= 5; c++)
        EXPECT_EQ(board[c][0], CARD_EMPTY_CASCADE) << "cascade " << c;
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, OntoAnEmptyCascadeOnlyTheLowestFPlusOneMove)
{
    build({{{"KH 7C 6D 5S 4H 3C", "", "QS", "QH", "JS", "JH", "TS", "TD"}},
           {{"", "9C", "", "4D"}},
           {}});
    start_recording();
    play_to_column("3C", 2);
    EXPECT_EQ(column_text(2), "5S 4H 3C");
    EXPECT_EQ(column_text(1), "KH 7C 6D");
    EXPECT_EQ(move_log().size(), 5u);
    EXPECT_EQ(consistency_problem(), "");

    // With no free cell the card goes alone.
    build({{{"KH 7C 6D", "", "QS", "QH", "JS", "JH", "TS", "TD"}}, {{"TC", "9C", "3H", "4D"}}, {}});
    start_recording();
    play_to_column("6D", 2);
    EXPECT_EQ(joined(move_log()), "6D>e2");
}

TEST_F(GameTable, TheEmptyCascadePointedAtIsTheOneFilled)
{
    for (int column : {3, 5, 8}) {
        build({{{"KH 7C 6D", "QS", "", "QH", "", "JS", "JH", ""}}, {{"TC", "9C", "3H", "4D"}}, {}});
        play_to_column("6D", column);
        EXPECT_EQ(column_text(column), "6D") << "pointed at cascade " << column;
        EXPECT_EQ(consistency_problem(), "");
    }
}

TEST_F(GameTable, FreeCellCardsMoveOntoCardsAndIntoCells)
{
    build({{{"KH 7C", "QS", "", "QH", "JS", "JH", "TS", "TD"}}, {{"6D", "", "", ""}}, {}});
    play_to_column("6D", 1);
    EXPECT_EQ(column_text(1), "KH 7C 6D");
    EXPECT_EQ(cells[0].code, CARD_NONE);
    EXPECT_EQ(consistency_problem(), "");

    play_to_cell("6D", 2);   // back into another free cell
    EXPECT_EQ(cells[2].code, code_of("6D"));
    EXPECT_EQ(column_text(1), "KH 7C");
    EXPECT_EQ(consistency_problem(), "");

    play_to_cell("6D", 3);   // from one free cell to another
    EXPECT_EQ(cells[2].code, CARD_NONE);
    EXPECT_EQ(cells[3].code, code_of("6D"));
    EXPECT_EQ(consistency_problem(), "");

    play_to_column("6D", 3);   // onto an empty cascade
    EXPECT_EQ(column_text(3), "6D");
    EXPECT_EQ(cells[3].code, CARD_NONE);
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, PressesSelectDeselectAndMoveTheInversion)
{
    build({{{"KH 7C 6D", "QS JH", "", "QH", "JS", "9H", "TS", "TD"}}, {{"5C", "", "", ""}}, {}});
    const int six = card_region(code_of("6D"));
    const int jack = card_region(code_of("JH"));
    const int five = card_region(code_of("5C"));
    int x, y;

    click_card(code_of("6D"));
    EXPECT_EQ(selection_active, 1);
    EXPECT_EQ(selected_region, six);
    EXPECT_EQ(regions[six].pressed, 1);
    draw_inverted_card(card_picture(code_of("6D")));
    EXPECT_TRUE(same_area(screen, regions[six].x + 5, regions[six].y + 5, scratch_b, INVERT_X + 5,
                          INVERT_Y + 5, 60, 30))
        << "the selected card shows inverted";

    click_card(code_of("JH"));   // another card: the inversion moves
    EXPECT_EQ(selected_region, jack);
    EXPECT_EQ(regions[six].pressed, 0);
    EXPECT_EQ(regions[jack].pressed, 1);
    EXPECT_TRUE(same_area(screen, regions[six].x + 5, regions[six].y + 5,
                          card_picture(code_of("6D")), 5, 5, 60, 30))
        << "the old selection is drawn normal again";

    click_card(code_of("JH"));   // the same card: deselected
    EXPECT_EQ(selection_active, 0);
    EXPECT_EQ(regions[jack].pressed, 0);
    EXPECT_TRUE(same_area(screen, regions[jack].x + 5, regions[jack].y + 5,
                          card_picture(code_of("JH")), 5, 5, 60, 30));

    // A press on a covered card's strip, or anywhere above in the column, takes the exposed card.
    centre_of_region(card_region(code_of("KH")), x, y);
    click(x, cascade_top + 3);
    EXPECT_EQ(selected_region, six);
    click(x, cascade_top + 3);
    EXPECT_EQ(selection_active, 0);

    click_card(code_of("5C"));   // a free-cell card can be selected too
    EXPECT_EQ(selected_region, five);

    click(600, 400);   // the bare table neither selects nor deselects
    EXPECT_EQ(selection_active, 1);
    EXPECT_EQ(regions[five].pressed, 1);
    click(regions[six].x, regions[six].y + 40);   // the left edge is outside
    EXPECT_EQ(selected_region, five);
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, TargetPointersLatchAndLetGo)
{
    build({{{"KH 7C 6D", "QS", "", "QH", "JS", "9H", "TS", "TD"}}, {{"5C", "", "", ""}}, {}});
    click_card(code_of("5C"));
    point_at_column(1);
    EXPECT_EQ(pointer_mode, POINTER_COLUMN_TARGET);
    EXPECT_EQ(pending_target_region, card_region(code_of("6D")));
    EXPECT_EQ(pointer_target.top, cascade_top);
    EXPECT_EQ(pointer_target.bottom, cascade_row_y(2) + CARD_H);
    EXPECT_TRUE(same_area(pointer_sprite, 0, 0, data_bitmap(COLUMN_TARGET_PICTURE), 0, 0, 14, 27));

    // The whole column above the exposed card counts; leaving it gives the arrow back.
    pass(cascade_x(1) + 30, cascade_top + 2, 0);
    EXPECT_EQ(pointer_mode, POINTER_COLUMN_TARGET);
    pass(cascade_x(1) + 30, cascade_top - 5, 0);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    EXPECT_EQ(pending_move, 0);
    point_at_column(6);   // 9H takes no five
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    point_at_column(1);
    EXPECT_EQ(pointer_mode, POINTER_COLUMN_TARGET) << "re-armed after leaving";

    // Free cells: the cell pointer, moving straight from one target cell into the next.
    point_at_cell(1);
    EXPECT_EQ(pointer_mode, POINTER_CELL_TARGET);
    EXPECT_EQ(pending_target_cell, 1);
    point_at_cell(2);
    EXPECT_EQ(pointer_mode, POINTER_CELL_TARGET);
    EXPECT_EQ(pending_target_cell, 2);
    point_at_cell(0);   // its own cell is no target
    EXPECT_EQ(pointer_mode, POINTER_ARROW);

    // A menu or a window open: nothing latches.
    menu_open = 1;
    point_at_cell(3);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    menu_open = 0;
    window_open = 1;
    point_at_cell(1);
    EXPECT_EQ(pointer_mode, POINTER_ARROW);
    // ... and with a window open presses do nothing.
    click_card(code_of("QS"));
    EXPECT_EQ(selected_region, card_region(code_of("5C")));
    window_open = 0;
}

TEST_F(GameTable, AceAndTwoGoHomeInOnePressAceFirst)
{
    build({{{"KC 2S", "AS 5H", "6C", "QH", "JS", "9H", "TS", "TD"}}, {}, {}});
    start_recording();
    play_to_column("5H", 3);
    EXPECT_EQ(joined(move_log()), "5H>6C AS>home 2S>home");
    EXPECT_EQ(home_top[0], code_of("2S"));
    EXPECT_EQ(home_suit[0], 3);
    EXPECT_EQ(cells[4].code, code_of("2S"));
    EXPECT_EQ(board[2][0], CARD_EMPTY_CASCADE);
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, ABlackThreeWaitsForBothRedTwos)
{
    build({{{"KH 3C", "2H QS", "KS", "QH", "JS", "9H", "TS", "TD"}},
           {{"", "", "", ""}},
           {{"2C", "2D", "AH", ""}}});
    start_recording();
    play_to_column("QH", 3);   // an unrelated move: only one red two is home
    EXPECT_EQ(joined(move_log()), "QH>KS");
    EXPECT_EQ(column_text(1), "KH 3C");

    move_log().clear();
    play_to_column("QS", 4);   // onto the cascade QH left: exposes 2H
    EXPECT_EQ(joined(move_log()), "QS>e4 2H>home 3C>home");
    EXPECT_EQ(home_top[0], code_of("3C"));
    EXPECT_EQ(home_top[2], code_of("2H"));
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, AnAcePlacedByHandCountsForItsSuit)
{
    build({{{"KH AS", "QH 2S", "3D", "QS", "JS", "9H", "TS", "TD"}},
           {{"", "", "", ""}},
           {{"2C", "", "2D", ""}}});
    start_recording();
    play_to_cell("AS", 7);   // by hand, into the last home cell
    EXPECT_EQ(home_suit[3], 3);
    // The two follows, and with both black twos home the red three goes too.
    EXPECT_EQ(joined(move_log()), "AS>home 2S>home 3D>home");
    EXPECT_EQ(home_top[3], code_of("2S"));
    EXPECT_EQ(home_top[2], code_of("3D"));
    EXPECT_EQ(cards_left, 7);
    EXPECT_EQ(consistency_problem(), "");
}

TEST_F(GameTable, AutoHomeTargetRules)
{
    build({{{"KH", "", "", "", "", "", "", ""}}, {{"", "", "", ""}}, {{"3C", "2D", "", "4S"}}});
    struct Case {
        const char *card;
        int expected;
        const char *why;
    };
    const Case cases[] = {
        {"3D", 5, "red three: clubs and spades are both past the two"},
        {"4C", 0, "black four: diamonds only at two, hearts not started"},
        {"5S", 0, "black five: no red four home"},
        {"7C", 0, "not the next card of any home cell"},
        {"2H", 0, "a two waits for its ace"},
        {"AH", 6, "the first empty home cell takes the ace"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(auto_home_target(code_of(c.card)), c.expected) << c.card << ": " << c.why;
    EXPECT_EQ(home_suit[2], 2) << "the ace's cell is given its suit";
}
