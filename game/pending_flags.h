// game/pending_flags.h -- flags of the right-button card view and the face, which are still to
// come but which a new game and a win must already set. When that module arrives it takes these
// lines into its own header and source.
#pragma once

extern int table_hover_enabled;   // the face follows the pointer; 0 while a window is open or
                                  // after a win
extern int reveal_active;         // a covered card is being shown whole
