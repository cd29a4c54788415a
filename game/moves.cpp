// game/moves.cpp -- targets, the target latch, the single-card move, runs carried out as
// single moves through the free cells and empty cascades, and the automatic play.
#include "game/moves.h"

#include "app/pointer.h"
#include "app/screen.h"
#include "dialogs/dialog.h"
#include "game/animation.h"
#include "game/board.h"
#include "gui/menus.h"
#include "gui/regions.h"

#include <vector>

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
void (*single_move_observer)(int code, int kind, int target) = nullptr;

namespace {

bool valid_region(int r)
{
    return r >= 0 && r < region_count;
}

int count_empty_free_cells()
{
    int n = 0;
    for (int k = 0; k < 4; k++)
        if (cells[k].code == CARD_NONE)
            n++;
    return n;
}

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
    int x, y;       // where the card lay
    int above;      // region of the card above, -1 for row 0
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

    Region &c = regions[card];
    c.x = tx;
    c.y = ty;
    c.pressed = 0;
    c.exposed = 1;
    c.hit_top = cascade_top;
    regions[target].exposed = 0;

    if (!src.in_cascade) {
        for (Cell &cell : cells)
            if (cell.code == code)
                cell.code = CARD_NONE;
        remove_hover_entry(target);
    } else {
        const int pos = hover_position(target);
        if (src.above >= 0) {
            regions[src.above].exposed = 1;
            if (pos > 0)
                hover_list[pos] = src.above;
            else
                add_hover_entry(src.above);
            board[src.column][src.row] = CARD_NONE;
        } else {
            board[src.column][0] = CARD_EMPTY_CASCADE;
            add_placeholder(src.x, src.y);
            remove_hover_entry(target);
        }
    }
    board[dest_column][dest_row] = code;
    if (onto_placeholder)
        remove_region(target);
}

void move_into_cell(int k, int card)
{
    const int code = regions[card].code;
    const Source src = source_of(card);
    Cell &cell = cells[k];

    animate_card(card, cell.x + 1, cell.y + 1);

    if (!src.in_cascade)
        for (Cell &other : cells)
            if (other.code == code)
                other.code = CARD_NONE;
    Region &c = regions[card];
    if (cell.kind == CELL_FREE) {
        c.x = cell.x + 1;
        c.y = cell.y + 1;
        c.hit_top = cell.y + 1;
    } else {
        remove_hover_entry(card);
        home_top[k - 4] = code;
        if (rank_of(code) == 0)
            home_suit[k - 4] = suit_of(code);   // an ace placed by hand counts for its suit too
        cards_left--;
        c.kind = HOME_CARD_KIND;
    }
    c.pressed = 0;
    cell.code = code;
    if (src.in_cascade) {
        if (src.above >= 0) {
            board[src.column][src.row] = CARD_NONE;
            regions[src.above].exposed = 1;
            add_hover_entry(src.above);
        } else {
            board[src.column][0] = CARD_EMPTY_CASCADE;
            add_placeholder(src.x, src.y);
        }
    }
    c.exposed = 0;
}

// ---- runs ---------------------------------------------------------------------------------

int column_length(int column)
{
    int n = 0;
    while (n < BOARD_ROWS && is_card(board[column][n]))
        n++;
    return n;
}

int bottom_card(int column)
{
    const int n = column_length(column);
    return n > 0 ? board[column][n - 1] : CARD_NONE;
}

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
        move_card(kind, target, card);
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

} // namespace

int capacity_for(int free_cells, int empty)
{
    return (free_cells + 1) * (1 + empty * (empty + 1) / 2);
}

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

    int f = 0;
    for (int k = 0; k < 4; k++)
        if (cells[k].code == CARD_NONE) {
            f++;
            if (have_selection)
                target_cells[++target_cell_count] = k;
        }
    if (have_selection)
        for (int k = 0; k < 4; k++) {
            if (home_top[k] == CARD_NONE && rank_of(code) == 0)
                target_cells[++target_cell_count] = 4 + k;
            if (code == home_top[k] + 4) {
                target_cells[++target_cell_count] = 4 + k;
                break;
            }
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

    // The selected card and, up its cascade, every card of the run above it that could go
    // along: each may open targets of its own.
    int candidates[BOARD_ROWS];
    int count = 0;
    const CardPlace p = locate_card(code);
    candidates[count++] = code;
    if (p.column != 0)
        for (int r = p.row; r > 0 && count < move_capacity && count < BOARD_ROWS; r--) {
            if (!can_stack(board[p.column][r - 1], board[p.column][r]))
                break;
            candidates[count++] = board[p.column][r - 1];
        }

    for (int i = 0; i < count; i++)
        for (int pos = 1; pos < hover_count; pos++) {
            if (pos == own_position)
                continue;
            const int r = hover_list[pos];
            const Region &reg = regions[r];
            const bool open = (reg.kind == CARD_KIND && reg.exposed == 1) ||
                              reg.kind == EMPTY_CASCADE_KIND;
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

void move_card(int kind, int target, int card)
{
    if (!valid_region(card) || !is_card(regions[card].code))
        return;
    if (single_move_observer)
        single_move_observer(regions[card].code, kind, target);
    if (kind == MOVE_ONTO_REGION) {
        if (valid_region(target))
            move_onto_region(target, card);
    } else if (kind == MOVE_INTO_CELL && target >= 0 && target < 8) {
        move_into_cell(target, card);
    }
}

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
        move_card(MOVE_ONTO_REGION, target, s);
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

int auto_home_target(int code)
{
    if (!is_card(code))
        return 0;
    const int r = rank_of(code);
    const int s = suit_of(code);
    for (int k = 0; k < 4; k++) {
        if (home_top[k] == CARD_NONE && r == 0) {
            home_suit[k] = s;   // the first empty home cell takes the ace
            return 4 + k;
        }
        if (code != home_top[k] + 4)
            continue;
        if (r == 1)
            return 4 + k;
        // Higher cards wait until both home cells of the other colour have reached rank r - 1:
        // only then can no card on the table need this one to build on.
        int ready = 0;
        for (int j = 0; j < 4; j++)
            if (home_suit[j] != CARD_NONE && suit_is_red(home_suit[j]) != suit_is_red(s) &&
                is_card(home_top[j]) && rank_of(home_top[j]) >= r - 1)
                ready++;
        if (ready == 2)
            return 4 + k;
    }
    return 0;
}

void play_to_home()
{
    int again = 1;
    while (again == 1) {
        again = 0;
        for (int pos = 1; pos < hover_count; pos++) {
            const int r = hover_list[pos];
            if (regions[r].kind != CARD_KIND)
                continue;
            const int t = auto_home_target(regions[r].code);
            if (t != 0) {
                move_card(MOVE_INTO_CELL, t, r);
                compute_targets();
                again = 1;
            }
        }
    }
}
