// SPDX-License-Identifier: MIT
// table/runs.cpp -- a run of cards carried out as single moves through the free cells and
// the empty cascades, in four phases: clear the way (A), move the run's highest card (B), bring
// the parked piles over (C), then the merged piles (D).
#include "table/moves.h"

#include "gui/regions.h"
#include "table/board_view.h"

#include <vector>

namespace {

bool valid_region(int r) { return r >= 0 && r < region_count; }

// Where a card is, as one number: its cascade and row, or its cell.
int place_key(int code)
{
    const CardPlace p = locate_card(code);
    if (p.column != 0)
        return p.column * 100 + p.row;
    for (int k = 0; k < 8; k++)
        if (cells[k].code == code)
            return 1000 + k;
    return -1;
}

// A run is carried out as single moves, each of which reshuffles region indices (placeholders
// come and go), so everything here is kept as card codes and cascade numbers and turned into
// regions only for the move at hand.
class RunMove {
public:
    RunMove(int target_column, bool onto_empty, int f)
        : target_column_(target_column), onto_empty_(onto_empty), f_(f)
    {
    }

    bool execute(const std::vector<int> &run)
    {
        const int n = static_cast<int>(run.size());
        int i = 0;
        for (; ok_ && i < n - 1; i++) {   // phase A: clear the way below the run's highest card
            if (onto_empty_ && count_empty_free_cells() == 0)
                break;
            if (count_empty_free_cells() > 0) {
                put_in_free_cell(run[i]);
                continue;
            }
            park(run[i], piles_);
            const int above = n - 1 - i;
            if (ok_ && last_empty_cascade() == 0 && piles_.size() >= 2 && above > f_ + 1)
                merge();
        }
        if (!ok_)
            return false;
        move_onto_column(run[i], target_column_);   // phase B
        unstack_onto(run[i]);
        for (int p = static_cast<int>(piles_.size()) - 1; ok_ && p >= 0; p--)   // phase C
            bring_over(piles_[p]);
        piles_.clear();
        for (int m = static_cast<int>(merged_.size()) - 1; ok_ && m >= 0; m--) {   // phase D
            const int column = merged_[m];
            std::vector<int> local;
            while (ok_ && column_length(column) > 1) {
                const int lowest = bottom_card(column);
                if (count_empty_free_cells() > 0)
                    put_in_free_cell(lowest);
                else
                    park(lowest, local);
            }
            const int highest = board[column][0];
            move_onto_column(highest, target_column_);
            unstack_onto(highest);
            for (int p = static_cast<int>(local.size()) - 1; ok_ && p >= 0; p--)
                bring_over(local[p]);
        }
        return ok_;
    }

private:
    // One single move, refused (and the rest of the run dropped) if it would break the rules:
    // every state between single moves is a legal position, so stopping early is safe.
    void single(int kind, int target, int code)
    {
        if (!ok_)
            return;
        const int card = card_region(code);
        if (card < 0 || (kind == MOVE_ONTO_REGION && !valid_region(target))) {
            ok_ = false;
            return;
        }
        if (kind == MOVE_ONTO_REGION && !can_stack(regions[target].code, code)) {
            ok_ = false;
            return;
        }
        selected_region = card;
        const int before = place_key(code);
        move_card(kind, target, code);
        if (place_key(code) == before) {
            ok_ = false;   // nothing moved: the loops above would wait for it forever
            return;
        }
        const int after = card_region(code);
        if (after >= 0)
            selected_region = after;
        compute_targets();   // later decisions use the current f and e
    }

    void move_onto_column(int code, int column)
    {
        if (!ok_)
            return;
        const int bottom = bottom_card(column);
        const int target = is_card(bottom) ? card_region(bottom) : placeholder_region(column);
        if (target < 0) {
            ok_ = false;
            return;
        }
        single(MOVE_ONTO_REGION, target, code);
    }

    void put_in_free_cell(int code)
    {
        for (int k = 0; k < 4; k++)
            if (cells[k].code == CARD_NONE) {
                single(MOVE_INTO_CELL, k, code);
                stack_.push_back(code);
                return;
            }
        ok_ = false;
    }

    void unstack_onto(int code)
    {
        int onto = code;
        while (ok_ && !stack_.empty()) {
            const int c = stack_.back();
            stack_.pop_back();
            single(MOVE_ONTO_REGION, card_region(onto), c);
            onto = c;
        }
    }

    // The most recently emptied cascade: its placeholder is the last one in the hover list.
    static int last_empty_cascade()
    {
        for (int pos = hover_count - 1; pos >= 1; pos--) {
            const Region &r = regions[hover_list[pos]];
            if (r.kind == EMPTY_CASCADE_KIND)
                return column_at_x(r.x);
        }
        return 0;
    }

    void park(int code, std::vector<int> &piles)
    {
        const int column = last_empty_cascade();
        if (column == 0) {
            ok_ = false;
            return;
        }
        move_onto_column(code, column);
        unstack_onto(code);
        piles.push_back(column);
    }

    // Everything but the pile's highest card goes through the free cells, so the pile arrives
    // on the target cascade in order.
    void bring_over(int column)
    {
        while (ok_ && column_length(column) > 1)
            put_in_free_cell(bottom_card(column));
        const int highest = board[column][0];
        move_onto_column(highest, target_column_);
        unstack_onto(highest);
    }

    void merge()
    {
        const int newest = piles_.back();
        for (int p = static_cast<int>(piles_.size()) - 2; ok_ && p >= 0; p--) {
            const int column = piles_[p];
            while (ok_ && column_length(column) > 1)
                put_in_free_cell(bottom_card(column));
            const int highest = board[column][0];
            move_onto_column(highest, newest);
            unstack_onto(highest);
        }
        merged_.push_back(newest);
        piles_.clear();
    }

    int target_column_;
    bool onto_empty_;
    int f_;
    bool ok_ = true;
    std::vector<int> stack_;    // cards this move put into free cells, most recent last
    std::vector<int> piles_;    // cascades parked since the last merge, newest last
    std::vector<int> merged_;   // merged piles, most recently merged last
};

}   // namespace

void move_run(int target)
{
    const int s = selected_region;
    if (!valid_region(s) || !valid_region(target) || regions[s].kind != CARD_KIND)
        return;
    if (targets_stale == 1)
        compute_targets();
    const int code = regions[s].code;
    const int target_code = regions[target].code;

    // A card in a free cell, or one whose card above cannot hold it, moves alone.
    const CardPlace p = locate_card(code);
    if (p.column == 0 || p.row == 0 || !can_stack(board[p.column][p.row - 1], code)) {
        move_card(MOVE_ONTO_REGION, target, code);
        return;
    }

    // The run, lowest card first. For a card target it ends with the card that fits it; onto
    // an empty cascade it is cut short by the capacity (and phase A moves only f + 1 of it).
    std::vector<int> run{code};
    for (int r = p.row; r > 0;) {
        if (static_cast<int>(run.size()) > move_capacity)
            break;
        const int a = board[p.column][r - 1];
        if (rank_of(a) == rank_of(target_code))
            break;
        run.push_back(a);
        r--;
        if (r == 0 || !can_stack(board[p.column][r - 1], a))
            break;
    }

    const bool onto_empty = regions[target].kind == EMPTY_CASCADE_KIND;
    int target_column;
    if (onto_empty) {
        target_column = column_at_x(regions[target].x);
    } else {
        target_column = locate_card(target_code).column;
    }
    if (target_column == 0)
        return;
    RunMove mover(target_column, onto_empty, free_cells_empty);
    mover.execute(run);
}
