// SPDX-License-Identifier: MIT
// table/move_card.cpp -- the single-card move: the slide, then board, cells, the card's region,
// the card above it and the hover list brought into step in one place.
#include "table/moves.h"

#include "gui/regions.h"
#include "table/animation.h"
#include "table/board_view.h"
#include "table/screen.h"

void (*single_move_observer)(int code, int kind, int target) = nullptr;

namespace {

bool valid_region(int r) { return r >= 0 && r < region_count; }

// The emptied cascade gets a placeholder so it can be pointed at and pressed like a card.
void add_placeholder(int x, int y)
{
    Region r = {};
    r.kind = EMPTY_CASCADE_KIND;
    r.code = CARD_EMPTY_CASCADE;
    r.w = CARD_W;
    r.h = CARD_H;
    r.x = x;
    r.y = y;
    r.hit_top = y;
    r.enabled = 2;
    const int index = add_region(r);
    if (index >= 0)
        add_hover_entry(index);
}

// Where a card's removal from its cascade leaves things: the card above becomes the one that
// can be acted on, or the cascade becomes empty and gets a placeholder.
struct Source {
    bool in_cascade;
    int column, row;
    int x, y;    // where the card lay
    int above;   // region of the card above, -1 for row 0
};

Source source_of(int card)
{
    Source s = {};
    const CardPlace p = locate_card(regions[card].code);
    s.in_cascade = p.column != 0;
    s.column = p.column;
    s.row = p.row;
    s.x = regions[card].x;
    s.y = regions[card].y;
    s.above = -1;
    if (s.in_cascade && p.row > 0)
        s.above = card_region(board[p.column][p.row - 1]);
    return s;
}

// The region table's half of a move onto region `target` (the model has already changed):
// the card takes its new place, the card above it (or a new placeholder) becomes the one that
// can be acted on, and the covered target leaves the hover list. Hover-list order decides the
// order of targets and of the automatic play, so entries are replaced in place where the old
// code did so.
void sync_regions_onto(int card, int target, const Source &src, int tx, int ty)
{
    Region &c = regions[card];
    c.x = tx;
    c.y = ty;
    c.pressed = 0;
    c.exposed = 1;
    c.hit_top = cascade_top;
    regions[target].exposed = 0;
    if (!src.in_cascade) {
        remove_hover_entry(target);
    } else if (src.above >= 0) {
        regions[src.above].exposed = 1;
        const int pos = hover_position(target);
        if (pos > 0)
            hover_list[pos] = src.above;
        else
            add_hover_entry(src.above);
    } else {
        add_placeholder(src.x, src.y);
        remove_hover_entry(target);
    }
    if (regions[target].kind == EMPTY_CASCADE_KIND)
        remove_region(target);
}

// The region table's half of a move into cell k.
void sync_regions_into_cell(int card, int k, const Source &src)
{
    const Cell &cell = cells[k];
    Region &c = regions[card];
    if (cell.kind == CELL_FREE) {
        c.x = cell.x + 1;
        c.y = cell.y + 1;
        c.hit_top = cell.y + 1;
    } else {
        remove_hover_entry(card);
        c.kind = HOME_CARD_KIND;
    }
    c.pressed = 0;
    if (src.in_cascade) {
        if (src.above >= 0) {
            regions[src.above].exposed = 1;
            add_hover_entry(src.above);
        } else {
            add_placeholder(src.x, src.y);
        }
    }
    c.exposed = 0;
}

void move_onto_region(int target, int card)
{
    const int code = regions[card].code;
    const bool onto_placeholder = regions[target].kind == EMPTY_CASCADE_KIND;
    int dest_column, dest_row;
    if (onto_placeholder) {
        dest_column = column_at_x(regions[target].x);
        dest_row = 0;
    } else {
        const CardPlace t = locate_card(regions[target].code);
        dest_column = t.column;
        dest_row = t.row + 1;
    }
    if (dest_column == 0 || dest_row >= BOARD_ROWS)
        return;   // a target that is on no cascade: the latch never offers one
    const Source src = source_of(card);
    const int tx = regions[target].x;
    const int ty = regions[target].y + (onto_placeholder ? 0 : ROW_STRIP);

    animate_card(card, tx, ty);

    lift_card(code);
    board[dest_column][dest_row] = code;
    sync_regions_onto(card, target, src, tx, ty);
}

void move_into_cell(int k, int card)
{
    const int code = regions[card].code;
    const Source src = source_of(card);
    const Cell &cell = cells[k];

    animate_card(card, cell.x + 1, cell.y + 1);

    lift_card(code);
    put_in_cell(code, k);
    sync_regions_into_cell(card, k, src);
}

}   // namespace

void move_card(int kind, int target, int code)
{
    const int card = card_region(code);
    if (card < 0)
        return;
    if (single_move_observer)
        single_move_observer(code, kind, target);
    if (kind == MOVE_ONTO_REGION) {
        if (valid_region(target))
            move_onto_region(target, card);
    } else if (kind == MOVE_INTO_CELL && target >= 0 && target < 8) {
        move_into_cell(target, card);
    }
}
