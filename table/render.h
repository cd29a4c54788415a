// SPDX-License-Identifier: MIT
// table/render.h -- the board on the screen: the deal laid out card by card, the game label,
// the full repaint after the table was redrawn, and the inverted look of the selected card.
// Everything is drawn into back_buffer with the software pointer kept on top, then only the
// changed rectangle goes to the screen.
#pragma once
#include <allegro.h>

// Where the inverted picture of the selected card is built in scratch_b (71 x 96).
constexpr int INVERT_X = 729;
constexpr int INVERT_Y = 504;
constexpr int LABEL_W = 80;
constexpr int LABEL_H = 16;

// Test seam: told about every card lay_out_deal draws, in drawing order. Null in the program.
extern void (*card_drawn_observer)(int code, int x, int y);

// The picture a card is drawn with: the back for everything while the face-down deal is on.
BITMAP *card_picture(int code);
int label_x();
int label_y();

void draw_game_label();
void lay_out_deal();
void redraw_board();
// Builds the inverted picture of pic in scratch_b at (INVERT_X, INVERT_Y).
void draw_inverted_card(BITMAP *pic);

// Draws w x h of src at (sx, sy) into back_buffer at (x, y), keeping the pointer on top and
// pointer_under right, then copies the area to the screen.
void draw_with_pointer(BITMAP *src, int sx, int sy, int x, int y, int w, int h, bool masked);
// The card of a region in its selected (inverted) look, or its normal look.
void draw_selected_card(int region);
void draw_normal_card(int region);
