// SPDX-License-Identifier: MIT
// dialogs/select_game.h -- the Select Game dialog: type a deal number from 1 to 32000.
#pragma once

extern int typed_number;   // the number typed so far, 0 when the field is empty
extern int field_digits;   // digits shown in the open dialog's number field (places the caret)

// Opens the dialog centred on the screen (dialog_kind 2).
void open_select_game();
// A key read while the dialog is open: a digit, Backspace, or anything else (ignored).
void select_game_key(int key_code);
// The release part for its Ok and Cancel buttons.
void select_game_release();
