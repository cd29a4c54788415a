// SPDX-License-Identifier: MIT
// table/press.cpp -- the board's share of a left press: carry out a latched move, or select
// and deselect cards.
#include "table/press.h"

#include "game/board.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/moves.h"
#include "table/render.h"
#include "table/win.h"
#include "video/pointer.h"

namespace {

// The topmost card under the pointer among those that can be acted on. A cascade card's hit
// area starts at cascade_top, so a press anywhere above it in its column takes it.
int card_under_pointer()
{
    const int mx = mouse_pos_x, my = mouse_pos_y;
    for (int pos = hover_count - 1; pos >= 1; pos--) {
        const Region &r = regions[hover_list[pos]];
        if (r.kind == CARD_KIND && r.x < mx && mx < r.x + r.w && r.hit_top < my && my < r.y + r.h)
            return hover_list[pos];
    }
    return -1;
}

void selection_step()
{
    const int card = card_under_pointer();
    if (card < 0)
        return;   // the bare table neither selects nor deselects
    if (regions[card].pressed == 0) {
        draw_selected_card(card);
        for (int pos = 1; pos < hover_count; pos++) {
            const int other = hover_list[pos];
            if (other != card && regions[other].kind == CARD_KIND && regions[other].pressed == 1) {
                regions[other].pressed = 0;
                draw_normal_card(other);
            }
        }
        selected_region = card;
        regions[card].pressed = 1;
        selection_active = 1;
        targets_stale = 1;
    } else {
        regions[card].pressed = 0;
        draw_normal_card(card);
        selection_active = 0;
    }
}

}   // namespace

void board_press()
{
    bool moved = false;
    if (pending_move == 1) {
        const int target = pending_target_region;
        if (pointer_mode != POINTER_ARROW)
            restore_arrow_pointer();
        move_run(target);
        selection_enabled = 0;
        moved = true;
    } else if (pending_move == 2) {
        const int cell = pending_target_cell;
        if (pointer_mode != POINTER_ARROW)
            restore_arrow_pointer();
        move_card(MOVE_INTO_CELL, cell, regions[selected_region].code);   // only the selected card
        selection_enabled = 0;
        moved = true;
    }
    if (moved) {
        play_to_home();
        if (cards_left == 0)
            win_step();
    }
    if (selection_enabled == 1)
        selection_step();
    selection_enabled = 1;
}
