// SPDX-License-Identifier: MIT
// table/cells.h -- the free cells, the face box and the home cells drawn into the bare table.
#pragma once

// Draws the row into table_image and puts it on the screen with the left-looking face.
void draw_cells();
int darken_60(int color);
int lighten_35(int color);
