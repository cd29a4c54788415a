// game/face.cpp -- which face the box between the free cells and the home cells shows.
#include "table/face.h"

int face_state = FACE_LEFT;
