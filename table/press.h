// SPDX-License-Identifier: MIT
// table/press.h -- the board's share of a left press: carry out a latched move (then the
// automatic play and the win test), or select / deselect the card under the pointer.
#pragma once

// Called by the main loop once no window, dialog, close box or menu took the press.
void board_press();
