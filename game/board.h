// game/board.h -- the cards on the table. Other modules read these freely but change them
// only through the game's own operations, so the region table never disagrees with the board.
#pragma once

constexpr int CARD_EMPTY_CASCADE = 98;   // row 0 of a cascade emptied during play
constexpr int CARD_NONE = 99;            // empty slot; also what row -1 reads as
constexpr int CELL_FREE = 0;
constexpr int CELL_HOME = 1;
constexpr int BOARD_COLUMNS = 9;         // column 0 unused
constexpr int BOARD_ROWS = 21;
constexpr int CARD_W = 71;               // every card picture
constexpr int CARD_H = 96;
constexpr int ROW_STRIP = 18;            // how much of a covered card shows

struct Cell {
    int code;   // card in the cell (a home cell: its top card), CARD_NONE when empty
    int kind;   // CELL_FREE or CELL_HOME
    int x, y;   // top-left of the outline; a card in the cell is drawn at (x + 1, y + 1)
    int w, h;   // hit area
};

extern int board[BOARD_COLUMNS][BOARD_ROWS];  // row 0 is the top card on screen
extern Cell cells[8];                         // 0-3 free cells, 4-7 home cells
extern int home_top[4];                       // top code of each home cell, CARD_NONE if empty
extern int home_suit[4];                      // suit given by the ace, CARD_NONE until then
extern int cards_left;                        // 0 before the first deal and after a win
extern int game_number;                       // number last dealt
extern int special_deal;                      // 0 normal, 1 special layout, 2 face-down deal

// Results of find_card_above. A card in a cell leaves all three as they were, so callers
// must only read them after asking about a card they know lies on a cascade.
extern int card_column;      // cascade (1-8) holding the card or the placeholder
extern int card_above_row;   // row of the card directly above, -1 for row 0 or a placeholder
extern int card_above;       // region of that card, -1 when none

// Card codes: rank 0 ace .. 12 king; suit 0 clubs, 1 diamonds, 2 hearts, 3 spades.
constexpr int rank_of(int code) { return code / 4; }
constexpr int suit_of(int code) { return code % 4; }
constexpr bool suit_is_red(int suit) { return suit == 1 || suit == 2; }
constexpr bool is_card(int code) { return code >= 0 && code < 52; }

// Table geometry, which depends on the fullscreen, status_bar and background settings and on
// cascade_top (set when the table is composed).
int left_layout_x();
int cascade_step();
int cascade_x(int column);          // column 1-8
int cascade_row_y(int row);
// Cascade whose x is x, or 0 when none is.
int column_at_x(int x);

// 1 when lower may go onto upper: any card onto an empty cascade (98); otherwise one rank
// lower and the other colour. 98 and 99 as lower, and 99 as upper, never match.
int can_stack(int upper, int lower);

struct CardPlace {
    int column;   // 1-8, 0 when the code is on no cascade
    int row;
    int region;   // region of the card, -1 when it has none
};
// The first cascade from the left, and in it the first row from the top, holding code.
CardPlace locate_card(int code);
// Region index of the table card with this code (CARD_KIND), -1 when none.
int card_region(int code);
// Placeholder region of an empty cascade, -1 when the cascade is not empty.
int placeholder_region(int column);
// Sets card_column, card_above_row and card_above for a card or placeholder region.
// Returns false (results untouched) for a card on no cascade.
bool find_card_above(int region);

// Deals fill the whole board; the generator is seeded with n for every deal.
void deal_ms(int n);
void deal_alrand(unsigned n);
// Deals n with the generator the settings choose (the Alrand deal wins when both are on;
// when neither is, the MS deal runs, so a deal never leaves the previous board behind).
void deal_numbered(int n);
void lay_out_descending_columns();
void lay_out_descending_rows();

// Sets the eight cells (code CARD_NONE) from the current geometry.
void place_cells();
// Prepares the model for a deal: selection, flags, statistics pending mark, cell row.
void reset_game();

// How start_game fills the board.
constexpr int START_NUMBERED = 0;             // deal `number` with the chosen generator
constexpr int START_DESCENDING_COLUMNS = 1;   // About Author's special layout
constexpr int START_DESCENDING_ROWS = 2;      // About's special layout
constexpr int START_FACE_DOWN = 3;            // Credits: Alrand 10897 drawn with card backs
// The one way a game starts: bare table, reset_game, fill the board, lay out the deal.
void start_game(int kind, int number);
