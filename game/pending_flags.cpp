// game/pending_flags.cpp -- see the header: each line moves to its owner when it arrives.
#include "game/pending_flags.h"

int table_hover_enabled = 1;
int reveal_active = 0;
