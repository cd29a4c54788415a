// SPDX-License-Identifier: MIT
// dialogs/options.h -- the Options dialog: the deal generator (MS Freecell or Alrand deals),
// card-movement animation and its speed, and switching the background picture off.
//
// Settings change in memory as soon as a row is released or a digit typed. The generator and
// the animation switch reach config.txt at once; the speed and the background when the window
// closes, whichever way it closes (there is no cancel). In the 8-bit mode the background row is
// shown disabled: it takes no press and is never written.
#pragma once

extern int background_at_open;   // background when Options last opened in a high-colour mode

// Opens the dialog centred on the screen (dialog_kind 5).
void open_options();
// The press and release parts for its rows (the radio buttons and check boxes).
void options_press();
void options_release();
// A key read while the dialog is open: digits and Backspace edit the speed field.
void options_key(int key_code);
// Run first by close_dialog_window while Options is open: an emptied speed becomes 60, the
// speed is written, and a changed background is written and rebuilds the Extra's menu.
void options_closing();
