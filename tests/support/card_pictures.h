// SPDX-License-Identifier: MIT
// tests/support/card_pictures.h -- the game's own card pictures, to find them in a screenshot.
#pragma once

#include "support/e2e.h"

struct DATAFILE;

// The card pictures of the game folder's data.dat, loaded the way a 32-bit run loads them; none
// when the file cannot be read. Loaded once; the library is brought up headless for it.
DATAFILE *game_cards();

// The shot shows the top `rows` rows of card `code` at (x, y) wherever its picture is opaque,
// the cut-off corner pixels aside.
bool shows_card(const GameRun &run, int code, int x, int y, int rows);
bool shows_card(const GameRun &run, int code, int x, int y);   // the whole card
