// game/hover.cpp -- hover feedback, run by the main loop when the pointer moved or a handler
// asked for a refresh.
#include "app/handlers.h"
#include "game/moves.h"

void hover_feedback()
{
    // ---- The face (right-button view module) and the menu hover (menus module) run here
    // ---- first, in that order.

    latch_target();   // last: the target pointer goes over whatever the hover drew
}
