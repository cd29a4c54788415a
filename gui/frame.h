// gui/frame.h -- every bevel, button, check box, radio button, scroll-bar part and cell outline.
#pragma once
#include <allegro.h>

// style = base style + mode offset: up to 500 draws onto bmp keeping the pointer on top;
// 501-600 draws into scratch_a at (0,0) only; 601 and above draws into scratch_a and copies
// onto bmp without touching the pointer. Codes in no style draw nothing.
void draw_frame(BITMAP *bmp, int x1, int y1, int x2, int y2, int style);
