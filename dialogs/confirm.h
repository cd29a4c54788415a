// SPDX-License-Identifier: MIT
// dialogs/confirm.h -- the confirmation that guards abandoning a game in progress. It is asked
// for a plain New Game, for Exit (confirm_for_exit), for Restart Game (confirm_for_restart) and
// on behalf of Select Game (select_game_state 2); YES acts on that reason.
#pragma once

constexpr const char *CONFIRM_TEXT = "Are you sure you want to quit this game ?";

// Opens the dialog centred on the screen (dialog_kind 1).
void open_confirmation();
// The release part for its YES and NO buttons.
void confirmation_release();
