// SPDX-License-Identifier: MIT
// table/win.h -- what happens on the table when the last card goes home.
#pragma once

// The win step, run by the press that emptied the table: the 8-bit celebration, the face and
// Select Game freed, and (unless a special layout is on) the win counted and saved.
void win_step();
// The 8-bit celebration: zoomed win picture, "Congratulations", "You Win", blanked face box.
// It stays on the table until the next game composes the table again.
void celebrate_win();
