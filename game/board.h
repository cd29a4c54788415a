// game/board.h -- the cards on the table. Other modules read these freely but change them
// only through the game's own operations, so the region table never disagrees with the board.
#pragma once

constexpr int CARD_EMPTY_CASCADE = 98;   // row 0 of a cascade emptied during play
constexpr int CARD_NONE = 99;            // empty slot; also what row -1 reads as
constexpr int CELL_FREE = 0;
constexpr int CELL_HOME = 1;
constexpr int BOARD_COLUMNS = 9;         // column 0 unused
constexpr int BOARD_ROWS = 21;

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
