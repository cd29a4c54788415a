// SPDX-License-Identifier: MIT
// game/board.cpp -- the board model, the two numbered deals and the special layouts.
#include "game/board.h"

#include "video/config.h"

#include <cstdint>

int board[BOARD_COLUMNS][BOARD_ROWS];
Cell cells[8];
int home_top[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int home_suit[4] = {CARD_NONE, CARD_NONE, CARD_NONE, CARD_NONE};
int cards_left = 0;
int game_number = 0;
int dealt_ms = 1;
int dealt_alrand = 0;
int special_deal = 0;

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

int cascade_height(int column) { return column <= 4 ? 7 : 6; }

}   // namespace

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

CardPlace locate_card(int code)
{
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board[c][r] == code)
                return {c, r};
    return {0, -1};
}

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

int count_empty_free_cells()
{
    int n = 0;
    for (int k = 0; k < 4; k++)
        if (cells[k].code == CARD_NONE)
            n++;
    return n;
}

void deal_ms(int n)
{
    MsRand gen(static_cast<uint32_t>(n));
    deal_with(gen);
    dealt_ms = 1;
    dealt_alrand = 0;
}

void deal_alrand(unsigned n)
{
    Mt1998 gen(n);   // a new generator for every deal, so a number always gives the same deal
    deal_with(gen);
    dealt_ms = 0;
    dealt_alrand = 1;
}

namespace {

void deal_numbered_with(int n, int ms, int alrand)
{
    if (ms == 1 || alrand != 1)
        deal_ms(n);
    if (alrand == 1)
        deal_alrand(static_cast<unsigned>(n));
    // Both on (a hand-edited file): the Alrand deal lies on the table, labelled with both.
    dealt_ms = ms == 1 || alrand != 1 ? 1 : 0;
    dealt_alrand = alrand == 1 ? 1 : 0;
}

}   // namespace

void deal_numbered(int n) { deal_numbered_with(n, ms_deal, alrand_deal); }

void deal_again(int n) { deal_numbered_with(n, dealt_ms, dealt_alrand); }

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

void reset_board_model()
{
    cards_left = 52;
    for (int k = 0; k < 4; k++)
        home_top[k] = home_suit[k] = CARD_NONE;
    for (Cell &cell : cells)
        cell.code = CARD_NONE;
}

void lift_card(int code)
{
    const CardPlace p = locate_card(code);
    if (p.column != 0) {
        board[p.column][p.row] = p.row == 0 ? CARD_EMPTY_CASCADE : CARD_NONE;
        return;
    }
    for (Cell &cell : cells)
        if (cell.code == code)
            cell.code = CARD_NONE;
}

void put_in_cell(int code, int k)
{
    Cell &cell = cells[k];
    if (cell.kind == CELL_HOME) {
        home_top[k - 4] = code;
        if (rank_of(code) == 0)
            home_suit[k - 4] = suit_of(code);   // an ace placed by hand counts for its suit too
        cards_left--;
    }
    cell.code = code;
}
