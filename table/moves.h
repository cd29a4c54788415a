// SPDX-License-Identifier: MIT
// table/moves.h -- selection, targets and the move engine on the table. Cards move only
// through move_card, which keeps board, cells, the region table and the hover list in step;
// everything larger (runs, the automatic play) is a sequence of move_card calls.
//   targets.cpp    the selection's legal destinations, the target latch, the arrow's return
//   move_card.cpp  the single-card move primitive
//   runs.cpp       a run carried out as single moves through free cells and empty cascades
//   autoplay.cpp   the automatic play that sends safe cards home
#pragma once

#include "game/rules.h"

constexpr int MOVE_ONTO_REGION = 1;      // onto an exposed card or an empty-cascade placeholder
constexpr int MOVE_INTO_CELL = 2;        // into a free or home cell (0-7)
constexpr int MAX_TARGET_REGIONS = 16;   // 8 exposed cards and at most 8 placeholders

extern int selected_region;     // region of the selected card; during a move, the moving card
extern int selection_active;    // a card is selected
extern int selection_enabled;   // a left press may select; 0 for the rest of a moving press
extern int targets_stale;       // targets must be computed again
extern int target_regions[MAX_TARGET_REGIONS + 1];   // 1-based regions accepting the selection
extern int target_region_count;
extern int target_cells[9];   // 1-based list of cells that accept the selection
extern int target_cell_count;
extern int free_cells_empty;     // f at the last computation
extern int empty_cascades;       // e at the last computation
extern int move_capacity;        // longest run that may go onto a card: (f+1)(1 + e(e+1)/2)
extern int card_targets_armed;   // the pointer may latch onto a region target
extern int cell_targets_armed;   // the pointer may latch onto a cell target
extern int pending_move;         // 0 none, 1 onto pending_target_region, 2 into
                                 // pending_target_cell
extern int pending_target_region;
extern int pending_target_cell;

// Test seam: told about every single-card move before it is animated (card code, kind,
// target region or cell). Null in the program.
extern void (*single_move_observer)(int code, int kind, int target);

// Fills the target lists, f, e and move_capacity for selected_region.
void compute_targets();
// Hover pass: latches the pointer onto a legal target under it (column or cell pointer).
void latch_target();
// Back to the arrow from either target pointer; clears the pending move and the selection.
void restore_arrow_pointer();
// The single-card move primitive: the card with this code goes onto region `target`
// (MOVE_ONTO_REGION) or into cell `target` (MOVE_INTO_CELL).
void move_card(int kind, int target, int code);
// Moves the selection (and the run above it that fits) onto region target as single moves.
void move_run(int target);
// Sends every safe card home, looking again after each pass that moved something.
void play_to_home();
