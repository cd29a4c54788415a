// SPDX-License-Identifier: MIT
// table/hover.cpp -- see the header.
#include "table/hover.h"

#include "gui/menus.h"
#include "gui/modal.h"
#include "table/face.h"
#include "table/moves.h"

void hover_feedback()
{
    if (table_hover_enabled == 1)
        update_face();   // first: it only reads the pointer, and a window or a win rests it
    menu_hover();

    latch_target();   // last: the target pointer goes over whatever the hover drew
}
