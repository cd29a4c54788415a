// game/board.cpp -- board model, table geometry, the two numbered deals, the special layouts
// and the start of a game.
#include "game/board.h"

#include "app/config.h"
#include "app/pointer.h"
#include "app/screen.h"
#include "game/cells.h"
#include "game/moves.h"
#include "dialogs/dialog.h"
#include "game/pending_flags.h"
#include "game/render.h"
#include "game/stats.h"
#include "gui/regions.h"

#include <cstdint>

int board[BOARD_COLUMNS][BOARD_ROWS];
Cell cells[8];
int home_top[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int home_suit[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int cards_left = 0;
int game_number = 0;
int special_deal = 0;
int card_column = 0;
int card_above_row = -1;
int card_above = -1;

namespace {

// Microsoft's run-time rand: the numbered deals of MS Freecell depend on every bit of it.
class MsRand {
public:
    explicit MsRand(uint32_t seed) : state_(seed) {}
    uint32_t next()
    {
        state_ = state_ * 214013u + 2531011u;
        return (state_ >> 16) & 0x7fffu;
    }

private:
    uint32_t state_;
};

// MT19937 with the 1998 seeding (two 69069 steps per word). Later reference versions seed
// differently and would give other deals for the same numbers.
class Mt1998 {
public:
    explicit Mt1998(uint32_t seed)
    {
        uint32_t s = seed;
        for (uint32_t &word : mt_) {
            const uint32_t t = 69069u * s + 1u;
            word = (s & 0xffff0000u) | (t >> 16);
            s = 69069u * t + 1u;
        }
        index_ = N;
    }
    uint32_t next()
    {
        if (index_ >= N)
            regenerate();
        uint32_t y = mt_[index_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static uint32_t twist(uint32_t hi, uint32_t lo)
    {
        const uint32_t y = (hi & 0x80000000u) | (lo & 0x7fffffffu);
        return (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    void regenerate()
    {
        for (int k = 0; k < N; k++)
            mt_[k] = mt_[(k + M) % N] ^ twist(mt_[k], mt_[(k + 1) % N]);
        index_ = 0;
    }
    uint32_t mt_[N];
    int index_;
};

void clear_board()
{
    for (auto &column : board)
        for (int &slot : column)
            slot = CARD_NONE;
}

// Both generators deal the same way: row by row across the eight cascades, each card drawn
// from the shrinking deck and the hole filled with the deck's last card.
template <class Generator> void deal_with(Generator &gen)
{
    clear_board();
    int deck[52];
    for (int i = 0; i < 52; i++)
        deck[i] = i;
    uint32_t left = 52;
    for (int i = 0; i < 52; i++) {
        const uint32_t j = gen.next() % left;
        board[i % 8 + 1][i / 8] = deck[j];
        left--;
        deck[j] = deck[left];
    }
}

int cascade_height(int column)
{
    return column <= 4 ? 7 : 6;
}

} // namespace

int left_layout_x()
{
    return fullscreen == 1 ? 80 : 12;
}

int cascade_step()
{
    return fullscreen == 1 ? 80 : 79;
}

int cascade_x(int column)
{
    return left_layout_x() + (column - 1) * cascade_step();
}

int cascade_row_y(int row)
{
    return cascade_top + ROW_STRIP * row;
}

int column_at_x(int x)
{
    for (int c = 1; c <= 8; c++)
        if (cascade_x(c) == x)
            return c;
    return 0;
}

int can_stack(int upper, int lower)
{
    if (!is_card(lower) || upper == CARD_NONE)
        return 0;
    if (upper == CARD_EMPTY_CASCADE)
        return 1;
    if (!is_card(upper))
        return 0;
    const bool colours_differ = suit_is_red(suit_of(upper)) != suit_is_red(suit_of(lower));
    return (rank_of(upper) - rank_of(lower) == 1 && colours_differ) ? 1 : 0;
}

int card_region(int code)
{
    for (int i = 0; i < region_count; i++)
        if (regions[i].kind == CARD_KIND && regions[i].code == code)
            return i;
    return -1;
}

int placeholder_region(int column)
{
    const int x = cascade_x(column);
    for (int i = 0; i < region_count; i++)
        if (regions[i].kind == EMPTY_CASCADE_KIND && regions[i].x == x)
            return i;
    return -1;
}

CardPlace locate_card(int code)
{
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board[c][r] == code)
                return {c, r, card_region(code)};
    return {0, -1, card_region(code)};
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

void deal_ms(int n)
{
    MsRand gen(static_cast<uint32_t>(n));
    deal_with(gen);
}

void deal_alrand(unsigned n)
{
    Mt1998 gen(n);   // a new generator for every deal, so a number always gives the same deal
    deal_with(gen);
}

void deal_numbered(int n)
{
    if (ms_deal == 1 || alrand_deal != 1)
        deal_ms(n);
    if (alrand_deal == 1)
        deal_alrand(static_cast<unsigned>(n));
}

void lay_out_descending_columns()
{
    clear_board();
    int code = 51;
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < cascade_height(c); r++)
            board[c][r] = code--;
}

void lay_out_descending_rows()
{
    clear_board();
    int code = 51;
    for (int r = 0; r < 7; r++)
        for (int c = 1; c <= 8 && code >= 0; c++)
            board[c][r] = code--;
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

void reset_game()
{
    reveal_active = 0;
    selected_region = 0;
    selection_active = 0;
    select_game_state = 0;
    game_stats.finished = 0;
    table_hover_enabled = 1;
    if (special_deal == 0)
        write_stats();   // the deal counts from now: a crash or Alt+X is a loss next start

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
    cards_left = 52;
    for (int k = 0; k < 4; k++)
        home_top[k] = home_suit[k] = CARD_NONE;

    draw_cells();
    place_cells();
}

void start_game(int kind, int number)
{
    compose_screen(0);   // also throws away the old card regions and ends a special layout
    if (kind != START_NUMBERED)
        special_deal = 1;
    reset_game();
    switch (kind) {
    case START_DESCENDING_COLUMNS:
        lay_out_descending_columns();
        break;
    case START_DESCENDING_ROWS:
        lay_out_descending_rows();
        break;
    case START_FACE_DOWN:
        special_deal = 2;
        deal_alrand(10897);
        break;
    default:
        game_number = number;
        deal_numbered(number);
        break;
    }
    lay_out_deal();
}
