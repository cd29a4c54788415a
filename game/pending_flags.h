// game/pending_flags.h -- flags whose owning modules (the dialogs and the right-button card
// view) are still to come, but which a new game and a win must already set. When an owner
// arrives it moves its line into its own header and source and deletes it here.
#pragma once

extern int table_hover_enabled;   // the face follows the pointer; 0 while a window is open or
                                  // after a win
extern int select_game_state;     // 1 lets Select Game open without a confirmation
extern int reveal_active;         // a covered card is being shown whole
