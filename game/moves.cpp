// game/moves.cpp -- selection state and the move engine.
#include "game/moves.h"

int selected_region = 0;
int selection_active = 0;
int selection_enabled = 1;
int targets_stale = 0;
int target_cells[9];
int target_cell_count = 0;
int card_targets_armed = 0;
int cell_targets_armed = 0;
int pending_move = 0;
int pending_target_region = 0;
int pending_target_cell = 0;
