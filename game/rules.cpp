// SPDX-License-Identifier: MIT
// game/rules.cpp -- see the header.
#include "game/rules.h"

#include "game/board.h"

int capacity_for(int free_cells, int empty)
{
    return (free_cells + 1) * (1 + empty * (empty + 1) / 2);
}

int accepting_cells(int code, int out[8])
{
    int n = 0;
    for (int k = 0; k < 4; k++)
        if (cells[k].code == CARD_NONE)
            out[n++] = k;
    for (int k = 0; k < 4; k++) {
        if (home_top[k] == CARD_NONE && rank_of(code) == 0)
            out[n++] = 4 + k;
        if (code == home_top[k] + 4) {
            out[n++] = 4 + k;
            break;
        }
    }
    return n;
}

int run_candidates(int code, int capacity, int out[])
{
    int count = 0;
    const CardPlace p = locate_card(code);
    out[count++] = code;
    if (p.column != 0)
        for (int r = p.row; r > 0 && count < capacity && count < BOARD_ROWS; r--) {
            if (!can_stack(board[p.column][r - 1], board[p.column][r]))
                break;
            out[count++] = board[p.column][r - 1];
        }
    return count;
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
