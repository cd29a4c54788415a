// SPDX-License-Identifier: MIT
// assets/gen/suits.h -- the four suit symbols as resolution-free shapes, so the same outline
// serves the large ace pip, the card pips, the corner indices and the watermark.
#pragma once

#include "image.h"

enum SuitCode { CLUBS = 0, DIAMONDS = 1, HEARTS = 2, SPADES = 3 };   // card code % 4

// Inside-test in a unit box: u and v run from -0.5 to 0.5, v pointing down.
bool inside_suit(int suit, double u, double v);

// The suit fitted into a w x h box centred on (cx, cy) in pixel coordinates;
// upside_down turns it by 180 degrees, as the pips of a card's lower half are.
Shape suit_shape(int suit, double cx, double cy, double w, double h, bool upside_down = false);

// Paints the suit with its bounding pixels; aa blends its edge with what is underneath.
void paint_suit(Image &img, int suit, double cx, double cy, double w, double h, Rgb c,
                bool upside_down = false, bool aa = true);

bool is_red_suit(int suit);
