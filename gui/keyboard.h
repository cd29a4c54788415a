// SPDX-License-Identifier: MIT
// gui/keyboard.h -- the menu bar's share of the key read this pass.
#pragma once

// Function keys, Alt and arrow keys, Enter, the menu letters and Esc on an open menu. Returns
// the key as the rest of the interface sees it: a choice made in a menu becomes Esc.
int menu_key(int k);
