// table/hover.cpp -- see the header.
#include "table/hover.h"

#include "gui/menus.h"
#include "table/moves.h"

void hover_feedback()
{
    // The face of the right-button view module comes first once it exists.
    menu_hover();

    latch_target();   // last: the target pointer goes over whatever the hover drew
}
