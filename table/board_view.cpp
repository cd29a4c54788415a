// SPDX-License-Identifier: MIT
// table/board_view.cpp -- see the header.
#include "table/board_view.h"

#include "gui/regions.h"
#include "video/config.h"

int cascade_top = 133;
int card_column = 0;
int card_above_row = -1;
int card_above = -1;

namespace {

// code -> region. Regions shift when anything below them is removed (placeholders, menu panels,
// dialogs) and cards change kind when they go home, so an entry is checked before it is
// trusted and the whole index is rebuilt on a miss: a lookup costs one comparison while the
// table is unchanged, and never answers with a stale region.
int index_of_code[52];

bool entry_holds(int code)
{
    const int r = index_of_code[code];
    return r >= 0 && r < region_count && regions[r].kind == CARD_KIND && regions[r].code == code;
}

void rebuild_index()
{
    for (int &r : index_of_code)
        r = -1;
    for (int i = region_count - 1; i >= 0; i--)   // downwards: the first record wins
        if (regions[i].kind == CARD_KIND && is_card(regions[i].code))
            index_of_code[regions[i].code] = i;
}

}   // namespace

int left_layout_x() { return fullscreen == 1 ? 80 : 12; }

int cascade_step() { return fullscreen == 1 ? 80 : 79; }

int cascade_x(int column) { return left_layout_x() + (column - 1) * cascade_step(); }

int cascade_row_y(int row) { return cascade_top + ROW_STRIP * row; }

int column_at_x(int x)
{
    for (int c = 1; c <= 8; c++)
        if (cascade_x(c) == x)
            return c;
    return 0;
}

void place_cells()
{
    const bool bars = fullscreen == 1 || status_bar == 1;
    const int y0 = bars ? 50 : 23;
    const int x0 = fullscreen == 1 ? 69 : 4;
    for (int k = 0; k < 4; k++) {
        Cell &free_cell = cells[k];
        Cell &home_cell = cells[4 + k];
        if (background == 1) {
            const int g = fullscreen == 1 ? 78 : 57;
            free_cell = {CARD_NONE, CELL_FREE, x0 + 73 * k - 1, y0 - 1, 73, 96};
            home_cell = {CARD_NONE, CELL_HOME, x0 + 292 + g + 73 * k, y0 - 1, 73, 96};
        } else {
            const int g = fullscreen == 1 ? 78 : 65;
            free_cell = {CARD_NONE, CELL_FREE, x0 + 72 * k, y0, 72, 96};
            home_cell = {CARD_NONE, CELL_HOME, x0 + 288 + g + 72 * k, y0, 72, 96};
        }
    }
}

int card_region(int code)
{
    if (!is_card(code))
        return -1;
    if (!entry_holds(code)) {
        rebuild_index();
        if (!entry_holds(code))
            return -1;
    }
    return index_of_code[code];
}

int placeholder_region(int column)
{
    const int x = cascade_x(column);
    for (int i = 0; i < region_count; i++)
        if (regions[i].kind == EMPTY_CASCADE_KIND && regions[i].x == x)
            return i;
    return -1;
}

int column_target_region(int column)
{
    const int bottom = bottom_card(column);
    return is_card(bottom) ? card_region(bottom) : placeholder_region(column);
}

bool find_card_above(int region)
{
    if (region < 0 || region >= region_count)
        return false;
    const Region &reg = regions[region];
    if (reg.kind == EMPTY_CASCADE_KIND) {
        const int column = column_at_x(reg.x);
        if (column == 0)
            return false;
        card_column = column;
        card_above_row = -1;
        card_above = -1;
        return true;
    }
    if (!is_card(reg.code))
        return false;
    const CardPlace p = locate_card(reg.code);
    if (p.column == 0)
        return false;
    card_column = p.column;
    card_above_row = p.row - 1;
    card_above = p.row > 0 ? card_region(board[p.column][p.row - 1]) : -1;
    return true;
}
