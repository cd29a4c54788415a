// SPDX-License-Identifier: MIT
// table/reveal.h -- the right-button view: holding the right button on the visible strip of a
// covered card shows that card whole; the release rebuilds its column from the board, so the
// table looks exactly as before (a selected card below keeps its inverted look). It draws and
// nothing more: the board, the regions and the selection are never changed.
#pragma once

extern int reveal_active;     // a covered card is being shown whole; reset_game clears it
extern int revealed_region;   // its region while reveal_active is 1

// The right press (the main loop, after the player window had its share): only with no window
// and no menu open, and only on the 18-row strip of a covered cascade card.
void reveal_card();
// The right release: puts the column back over the card shown whole.
void end_reveal();
