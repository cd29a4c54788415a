// SPDX-License-Identifier: MIT
// table/face.h -- the face in the box between the free cells and the home cells. It looks
// toward whichever side of the cell row the pointer is on, and is drawn only when that side
// changes, so a pointer moving across the table costs nothing but a comparison.
#pragma once

constexpr int FACE_LEFT = 0;    // looking toward the free cells (picture 70)
constexpr int FACE_RIGHT = 1;   // looking toward the home cells (picture 71)
constexpr int FACE_AREA = 36;   // the square of the box the face is redrawn in

extern int face_state;   // which face picture the box shows; the cell row sets FACE_LEFT
// background as the cell row holding the face box was last drawn (the cell row sets it with
// face_state). Options may switch background during a game; the box stays where it was drawn.
extern int face_background;

// Where the face sits and where the pointer counts as left or right of it, for the cell row on
// the table (face_background) and the fullscreen and status_bar settings. The pointer is in the band when
// band_top < y < band_bottom, on the left when x < left_limit, on the right when
// x > right_limit; between the limits the face keeps looking the way it last turned.
struct FaceGeometry {
    int band_top, band_bottom;
    int left_limit, right_limit;
    int x, y;   // top-left of the face picture
};
FaceGeometry face_geometry();

// The face's share of the hover pass: turns it when the pointer crossed to the other side in
// the band. The hover pass calls it only while table_hover_enabled is 1.
void update_face();
