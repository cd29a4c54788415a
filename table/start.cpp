// SPDX-License-Identifier: MIT
// table/start.cpp -- see the header.
#include "table/start.h"

#include "game/board.h"
#include "game/stats.h"
#include "gui/modal.h"
#include "table/board_view.h"
#include "table/cells.h"
#include "table/moves.h"
#include "table/render.h"
#include "table/reveal.h"
#include "table/screen.h"
#include "video/pointer.h"

void reset_game()
{
    reveal_active = 0;
    selected_region = 0;
    selection_active = 0;
    select_game_state = 0;
    game_stats.finished = 0;
    begin_deal();
    table_hover_enabled = 1;
    targets_stale = 0;
    // A target pointer left showing (a new game started by key while latched) would keep its
    // picture and size after a bare mode change; going back properly keeps pointer_under right.
    if (pointer_mode != POINTER_ARROW)
        restore_arrow_pointer();
    pointer_mode = POINTER_ARROW;
    pending_move = 0;
    card_targets_armed = 0;
    selection_enabled = 1;
    target_cell_count = 0;
    target_region_count = 0;
    reset_board_model();
    draw_cells();
    place_cells();
}

void start_game(int kind, int number)
{
    compose_screen(0);   // also throws away the old card regions and ends a special layout
    if (kind != START_NUMBERED && kind != START_RESTART)
        special_deal = 1;
    reset_game();
    record_deal_start();
    switch (kind) {
    case START_DESCENDING_COLUMNS: lay_out_descending_columns(); break;
    case START_DESCENDING_ROWS: lay_out_descending_rows(); break;
    case START_FACE_DOWN:
        special_deal = 2;
        game_number = FACE_DOWN_DEAL;   // the label and Restart go by the number last dealt
        deal_alrand(FACE_DOWN_DEAL);
        break;
    case START_RESTART:
        game_number = number;
        deal_again(number);
        break;
    default:
        game_number = number;
        deal_numbered(number);
        break;
    }
    lay_out_deal();
}

void serve_game_request()
{
    if (game_request.pending != 1)
        return;
    game_request.pending = 0;
    start_game(game_request.kind, game_request.number);
}
