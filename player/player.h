// SPDX-License-Identifier: MIT
// player/player.h -- SONGBAY as the rest of the program sees it: the window's handlers that
// the main loop calls, the per-pass feed that runs while a song plays, and the desktop's remote
// control.
#pragma once

#include "player/remote.h"
#include "player/state.h"
#include "player/transport.h"
#include "player/window.h"
