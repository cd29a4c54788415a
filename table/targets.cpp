// SPDX-License-Identifier: MIT
// table/targets.cpp -- the selection's legal destinations and the target latch: over a target
// the arrow turns into the column or cell pointer, and a press then carries out the move.
#include "table/moves.h"

#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/screen.h"
#include "video/input.h"
#include "video/pointer.h"

int selected_region = 0;
int selection_active = 0;
int selection_enabled = 1;
int targets_stale = 0;
int target_regions[MAX_TARGET_REGIONS + 1];
int target_region_count = 0;
int target_cells[9];
int target_cell_count = 0;
int free_cells_empty = 0;
int empty_cascades = 0;
int move_capacity = 1;
int card_targets_armed = 0;
int cell_targets_armed = 0;
int pending_move = 0;
int pending_target_region = 0;
int pending_target_cell = 0;

namespace {

bool valid_region(int r) { return r >= 0 && r < region_count; }

// The cell pointer slid off its cell: another accepting cell under the mouse takes it over.
bool next_target_cell(int mx, int my, PointerTarget &t)
{
    int found = -1;
    for (int i = 1; i <= target_cell_count; i++) {
        const Cell &c = cells[target_cells[i]];
        if (c.x <= mx && mx < c.x + c.w && c.y < my && my < c.y + c.h)
            found = target_cells[i];
    }
    if (found < 0)
        return false;
    const Cell &c = cells[found];
    t = {c.x, c.x + c.w, c.y, c.y + c.h};
    pending_target_cell = found;
    return true;
}

void left_column_target()
{
    card_targets_armed = 1;
    pending_move = 0;
}

void left_cell_target()
{
    cell_targets_armed = 1;
    pending_move = 0;
}

// Installed before main runs, so the pointer knows what its targets mean from the first pass.
const bool hooks_installed = [] {
    target_pointer_hooks = {next_target_cell, left_column_target, left_cell_target};
    return true;
}();

}   // namespace

void compute_targets()
{
    cell_targets_armed = 1;
    targets_stale = 0;
    target_region_count = 0;
    target_cell_count = 0;
    int e = 0;

    const bool have_selection =
        valid_region(selected_region) && regions[selected_region].kind == CARD_KIND;
    const int code = have_selection ? regions[selected_region].code : CARD_NONE;

    const int f = count_empty_free_cells();
    if (have_selection) {
        int accepting[8];
        const int n = accepting_cells(code, accepting);
        for (int i = 0; i < n; i++)
            target_cells[++target_cell_count] = accepting[i];
    }

    int own_position = 0;
    for (int pos = 1; pos < hover_count; pos++) {
        if (hover_list[pos] == selected_region)
            own_position = pos;
        if (regions[hover_list[pos]].code == CARD_EMPTY_CASCADE)
            e++;
    }
    free_cells_empty = f;
    empty_cascades = e;
    move_capacity = capacity_for(f, e);
    if (!have_selection)
        return;

    // Targets follow the hover list's order, which is the order the player sees them offered.
    int candidates[BOARD_ROWS];
    const int count = run_candidates(code, move_capacity, candidates);

    for (int i = 0; i < count; i++)
        for (int pos = 1; pos < hover_count; pos++) {
            if (pos == own_position)
                continue;
            const int r = hover_list[pos];
            const Region &reg = regions[r];
            const bool open =
                (reg.kind == CARD_KIND && reg.exposed == 1) || reg.kind == EMPTY_CASCADE_KIND;
            if (!open || !can_stack(reg.code, candidates[i]))
                continue;
            bool listed = false;
            for (int t = 1; t <= target_region_count; t++)
                listed = listed || target_regions[t] == r;
            if (!listed && target_region_count < MAX_TARGET_REGIONS)
                target_regions[++target_region_count] = r;
            card_targets_armed = 1;
        }
}

void latch_target()
{
    if (selection_active != 1 || menu_open != 0 || window_open != 0)
        return;
    // Entering a target pointer assumes the arrow is drawn; moving between target cells
    // while the cell pointer shows is update_pointer's business.
    if (pointer_mode != POINTER_ARROW)
        return;
    if (targets_stale == 1)
        compute_targets();
    const int mx = mouse_pos_x, my = mouse_pos_y;
    if (target_region_count > 0 && card_targets_armed == 1)
        for (int t = 1; t <= target_region_count; t++) {
            const Region &r = regions[target_regions[t]];
            if (r.x < mx && mx < r.x + r.w && cascade_top < my && my < r.y + r.h) {
                enter_column_pointer({r.x, r.x + r.w, cascade_top, r.y + r.h});
                card_targets_armed = 0;
                pending_move = 1;
                pending_target_region = target_regions[t];
                break;
            }
        }
    if (target_cell_count > 0 && cell_targets_armed == 1)
        for (int t = 1; t <= target_cell_count; t++) {
            const Cell &c = cells[target_cells[t]];
            if (c.x <= mx && mx < c.x + c.w && c.y < my && my < c.y + c.h) {
                enter_cell_pointer({c.x, c.x + c.w, c.y, c.y + c.h});
                cell_targets_armed = 0;
                pending_move = 2;
                pending_target_cell = target_cells[t];
                break;
            }
        }
}

void restore_arrow_pointer()
{
    restore_arrow_picture();
    periodic_update();   // the arrow drawn where the mouse is, before the latches change
    cell_targets_armed = 1;
    pending_move = 0;
    selection_active = 0;
}
