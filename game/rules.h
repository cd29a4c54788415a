// SPDX-License-Identifier: MIT
// game/rules.h -- what the rules allow, asked of the model alone: how long a run may move and
// which cards may go home by themselves.
#pragma once

// Longest run that may go onto a card with f empty free cells and e empty cascades:
// (f + 1)(1 + e(e + 1) / 2).
int capacity_for(int free_cells, int empty);
// The cells that take this card, in the order the player is offered them: every empty free
// cell (0-3), then the home cell (4-7) it would go onto. Returns how many were written (at
// most 8).
int accepting_cells(int code, int out[8]);
// The card and, up its cascade, every card of the run above it that could go along within
// `capacity` cards: each may open targets of its own. Lowest card first; returns the count
// (1 for a card in a cell).
int run_candidates(int code, int capacity, int out[]);

// 0 when the card must stay on the table, else the home cell (4-7) it goes to. The first empty
// home cell takes an ace (its suit is noted at once).
int auto_home_target(int code);
