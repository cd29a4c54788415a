// SPDX-License-Identifier: MIT
// gui/text_fit.h -- a text cut to the room it has. Names come from the disk and can be wider
// than any character count allows for: a row or panel that prints them cuts them by the width
// they measure in the font they are drawn with.
#pragma once
#include <allegro.h>

// Cuts text in place, between whole characters, to its longest start that measures at most
// max_w pixels in f. Nothing is left of it when max_w is smaller than its first character.
void fit_text(FONT *f, char *text, int max_w);
