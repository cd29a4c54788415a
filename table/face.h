// game/face.h -- the face in the box between the free cells and the home cells.
#pragma once

constexpr int FACE_LEFT = 0;
constexpr int FACE_RIGHT = 1;

extern int face_state;      // which face picture the box shows
