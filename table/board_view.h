// SPDX-License-Identifier: MIT
// table/board_view.h -- where the board lies on the screen and which region stands for which
// card: the table's geometry, the card-code index into the region table, and the placeholders
// of empty cascades.
#pragma once

#include "game/board.h"

// y of row 0 of the cascades: 160 with the bars on, 133 without. The table's composition sets
// it, since only the composition knows which bars are drawn.
extern int cascade_top;

// Table geometry, which depends on the fullscreen, status_bar and background settings and on
// cascade_top.
int left_layout_x();
int cascade_step();
int cascade_x(int column);   // column 1-8
int cascade_row_y(int row);
// Cascade whose x is x, or 0 when none is.
int column_at_x(int x);
// Sets the eight cells (code CARD_NONE) from the current geometry.
void place_cells();

// Region index of the table card with this code (CARD_KIND), -1 when none. Answered from an
// index that follows every change of the region table, so the move engine never scans it.
int card_region(int code);
// Placeholder region of an empty cascade, -1 when the cascade is not empty.
int placeholder_region(int column);
// The region a card goes onto in cascade `column`: its bottom card or its placeholder.
int column_target_region(int column);

// Results of find_card_above. A card in a cell leaves all three as they were, so callers
// must only read them after asking about a card they know lies on a cascade.
extern int card_column;      // cascade (1-8) holding the card or the placeholder
extern int card_above_row;   // row of the card directly above, -1 for row 0 or a placeholder
extern int card_above;       // region of that card, -1 when none
// Sets card_column, card_above_row and card_above for a card or placeholder region.
// Returns false (results untouched) for a card on no cascade.
bool find_card_above(int region);
