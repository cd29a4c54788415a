// SPDX-License-Identifier: MIT
// dialogs/dialog_keys.h -- the open dialog's share of the key read this pass.
#pragma once

// Esc dismisses the open dialog; digits and Backspace go to the number field of Select Game or
// to the speed field of Options; F2 over Credits, About Tresselin or About Author with no game
// on the table asks for one of the hidden test layouts. `k` is the key after the menu bar had
// its share.
void dialog_key(int k);
