// SPDX-License-Identifier: MIT
// table/start.h -- the start of a game on the table: the bare table composed, the selection,
// the target latch and the model reset, the board filled, the deal laid out.
#pragma once

// How start_game fills the board.
constexpr int START_NUMBERED = 0;             // deal `number` with the chosen generator
constexpr int START_DESCENDING_COLUMNS = 1;   // About Author's special layout
constexpr int START_DESCENDING_ROWS = 2;      // About's special layout
constexpr int START_FACE_DOWN = 3;            // Credits: Alrand 10897 drawn with card backs
constexpr int START_RESTART = 4;              // `number` again, as the deal on the table was made

// Alrand deal the face-down Credits layout shows.
constexpr int FACE_DOWN_DEAL = 10897;

// Prepares the table for a deal: selection, latch, flags, the model, the cell row. Writes
// nothing: the caller records the deal (start_game does).
void reset_game();
// The one way a game starts: bare table, reset_game, the deal recorded as pending, the board
// filled, the deal laid out.
void start_game(int kind, int number);
// Starts the deal a handler asked for (game_request), if any.
void serve_game_request();
