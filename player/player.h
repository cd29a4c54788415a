// player/player.h -- SONGBAY as the rest of the program sees it: the window's handlers that
// the main loop calls, and the per-pass feed that runs while a song plays.
#pragma once

#include "player/state.h"
#include "player/transport.h"
#include "player/window.h"
