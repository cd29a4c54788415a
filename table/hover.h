// SPDX-License-Identifier: MIT
// table/hover.h -- hover feedback, run by the main loop when the pointer moved or a handler
// asked for a refresh.
#pragma once

// The face, the menu hover, then the target latch (last: the target pointer goes over whatever
// the hover drew).
void hover_feedback();
