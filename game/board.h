// SPDX-License-Identifier: MIT
// game/board.h -- the cards on the table as the game sees them: codes, cascades, cells and the
// deals. No drawing and no screen regions live here; the table view keeps its regions in step
// with these through its move primitive.
#pragma once

constexpr int CARD_EMPTY_CASCADE = 98;   // row 0 of a cascade emptied during play
constexpr int CARD_NONE = 99;            // empty slot; also what row -1 reads as
constexpr int CELL_FREE = 0;
constexpr int CELL_HOME = 1;
constexpr int BOARD_COLUMNS = 9;   // column 0 unused
constexpr int BOARD_ROWS = 21;
constexpr int CARD_W = 71;   // every card picture
constexpr int CARD_H = 96;
constexpr int ROW_STRIP = 18;         // how much of a covered card shows
constexpr int GAME_NUMBERS = 32000;   // numbered deals: New Game picks 0-31999, Select Game
                                      // takes 1-32000

struct Cell {
    int code;   // card in the cell (a home cell: its top card), CARD_NONE when empty
    int kind;   // CELL_FREE or CELL_HOME
    int x, y;   // top-left of the outline; a card in the cell is drawn at (x + 1, y + 1)
    int w, h;   // hit area
};

extern int board[BOARD_COLUMNS][BOARD_ROWS];   // row 0 is the top card on screen
extern Cell cells[8];                          // 0-3 free cells, 4-7 home cells
extern int home_top[4];                        // top code of each home cell, CARD_NONE if empty
extern int home_suit[4];                       // suit given by the ace, CARD_NONE until then
extern int cards_left;                         // 0 before the first deal and after a win
extern int game_number;                        // number last dealt
// The generators that made the deal on the table (1 each that ran): the label names them and
// Restart runs them again, whatever Options has chosen for the next new game since.
extern int dealt_ms, dealt_alrand;
extern int special_deal;                       // 0 normal, 1 special layout, 2 face-down deal

// Card codes: rank 0 ace .. 12 king; suit 0 clubs, 1 diamonds, 2 hearts, 3 spades.
constexpr int rank_of(int code) { return code / 4; }
constexpr int suit_of(int code) { return code % 4; }
constexpr bool suit_is_red(int suit) { return suit == 1 || suit == 2; }
constexpr bool is_card(int code) { return code >= 0 && code < 52; }

// 1 when lower may go onto upper: any card onto an empty cascade (98); otherwise one rank
// lower and the other colour. 98 and 99 as lower, and 99 as upper, never match.
int can_stack(int upper, int lower);

struct CardPlace {
    int column;   // 1-8, 0 when the code is on no cascade
    int row;
};
// The first cascade from the left, and in it the first row from the top, holding code.
CardPlace locate_card(int code);
// Cards in an unbroken column from row 0 down.
int column_length(int column);
// The lowest card of a cascade, CARD_NONE when it holds none.
int bottom_card(int column);
// Empty free cells (0-3).
int count_empty_free_cells();

// Deals fill the whole board; the generator is seeded with n for every deal.
void deal_ms(int n);
void deal_alrand(unsigned n);
// Deals n with the generator the settings choose (the Alrand deal wins when both are on;
// when neither is, the MS deal runs, so a deal never leaves the previous board behind).
void deal_numbered(int n);
// Deals n again with the generators of the deal on the table (Restart).
void deal_again(int n);
void lay_out_descending_columns();
void lay_out_descending_rows();

// The model's half of a single move. lift_card takes a card off its cascade (row 0 leaves the
// cascade empty, CARD_EMPTY_CASCADE) or out of its free cell; put_in_cell places it in cell k,
// and in a home cell also counts it off cards_left and notes an ace's suit.
void lift_card(int code);
void put_in_cell(int code, int k);

// Empties the home cells, the free cells' codes and counts 52 cards: the model's part of a new
// deal. Cell geometry is the table's (place_cells).
void reset_board_model();
