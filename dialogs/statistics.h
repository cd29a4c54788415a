// SPDX-License-Identifier: MIT
// dialogs/statistics.h -- the Statistics dialog: games won and lost this session and of all
// time with their winning percentages, and the streaks of the persisted record.
#pragma once

// Opens the dialog centred on the screen (dialog_kind 4).
void open_statistics();
// The release part for its Ok button.
void statistics_release();
