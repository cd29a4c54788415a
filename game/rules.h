// game/rules.h -- what the rules allow, asked of the model alone: how long a run may move and
// which cards may go home by themselves.
#pragma once

// Longest run that may go onto a card with f empty free cells and e empty cascades:
// (f + 1)(1 + e(e + 1) / 2).
int capacity_for(int free_cells, int empty);
// 0 when the card must stay on the table, else the home cell (4-7) it goes to. The first empty
// home cell takes an ace (its suit is noted at once).
int auto_home_target(int code);
