// SPDX-License-Identifier: MIT
// table/reveal.cpp -- the right-button view of a covered card.
#include "table/reveal.h"

#include "game/board.h"
#include "gui/menus.h"
#include "gui/modal.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/render.h"
#include "video/pointer.h"
#include "video/system.h"

#include <allegro.h>

int reveal_active = 0;
int revealed_region = -1;

namespace {

bool in_cascade(int code) { return locate_card(code).column != 0; }

// The covered cascade card whose visible strip holds the pointer, -1 when none. Walked from the
// top of the table down, as the cards were laid out, so a strip is never answered by a card
// drawn under it.
int covered_card_under_pointer()
{
    const int mx = mouse_pos_x, my = mouse_pos_y;
    for (int i = region_count - 1; i >= 0; i--) {
        const Region &r = regions[i];
        if (r.kind != CARD_KIND || r.exposed != 0)
            continue;
        if (r.x < mx && mx < r.x + r.w && r.y <= my && my < r.y + ROW_STRIP && in_cascade(r.code))
            return i;
    }
    return -1;
}

// The picture a card below the revealed one shows: inverted while it is selected.
void draw_card_below(int code, int y)
{
    const int region = card_region(code);
    if (region >= 0 && regions[region].pressed == 1) {
        draw_inverted_card(card_picture(code));
        masked_blit(scratch_b, reveal_bitmap, INVERT_X, INVERT_Y, 0, y, CARD_W, CARD_H);
    } else {
        masked_blit(card_picture(code), reveal_bitmap, 0, 0, 0, y, CARD_W, CARD_H);
    }
}

}   // namespace

void reveal_card()
{
    if (window_open != 0 || menu_open != 0 || reveal_active == 1)
        return;
    const int card = covered_card_under_pointer();
    if (card < 0)
        return;
    const Region &r = regions[card];
    draw_with_pointer(card_picture(r.code), 0, 0, r.x, r.y, CARD_W, CARD_H, true);
    reveal_active = 1;
    revealed_region = card;
}

void end_reveal()
{
    if (reveal_active != 1)
        return;
    reveal_active = 0;
    const int card = revealed_region;
    revealed_region = -1;
    // Over an open window or menu the column is not drawn: it would cover them. The main loop
    // ends the view before either opens, so this is only a guard.
    if (window_open != 0 || menu_open != 0)
        return;
    if (card < 0 || card >= region_count || regions[card].kind != CARD_KIND)
        return;
    const Region &r = regions[card];
    const CardPlace place = locate_card(r.code);
    if (place.column == 0)
        return;

    // Built as the column was laid out: the card's own strip, then every card below it drawn
    // with transparency over the one before. The mask left where nothing covers (the strip's
    // cut corners) lets the table or the card above show through, as it did before.
    clear_to_color(reveal_bitmap, bitmap_mask_color(reveal_bitmap));
    blit(card_picture(r.code), reveal_bitmap, 0, 0, 0, 0, CARD_W, ROW_STRIP);
    for (int row = place.row + 1; row < BOARD_ROWS && board[place.column][row] != CARD_NONE;
         row++) {
        const int code = board[place.column][row];
        if (is_card(code))
            draw_card_below(code, ROW_STRIP * (row - place.row));
    }
    draw_with_pointer(reveal_bitmap, 0, 0, r.x, r.y, CARD_W, CARD_H, true);
}
