// game/moves.h -- selection, targets and the move engine.
#pragma once

extern int selected_region;       // region of the selected card; during a move, the moving card
extern int selection_active;      // a card is selected
extern int selection_enabled;     // a left press may select; 0 for the rest of a moving press
extern int targets_stale;         // targets must be computed again
extern int target_cells[9];       // 1-based list of cells that accept the selection
extern int target_cell_count;
extern int card_targets_armed;    // the pointer may latch onto a region target
extern int cell_targets_armed;    // the pointer may latch onto a cell target
extern int pending_move;          // 0 none, 1 onto pending_target_region, 2 into pending_target_cell
extern int pending_target_region;
extern int pending_target_cell;
