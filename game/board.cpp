// game/board.cpp -- board model.
#include "game/board.h"

int board[BOARD_COLUMNS][BOARD_ROWS];
Cell cells[8];
int home_top[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int home_suit[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int cards_left = 0;
int game_number = 0;
int special_deal = 0;
