// game/hover.cpp -- hover feedback, run by the main loop when the pointer moved or a handler
// asked for a refresh.
#include "app/handlers.h"
#include "game/moves.h"
#include "gui/menus.h"

void hover_feedback()
{
    // The face of the right-button view module comes first once it exists.
    menu_hover();

    latch_target();   // last: the target pointer goes over whatever the hover drew
}
