// SPDX-License-Identifier: MIT
// Board rendering: the inverted look in its three cases, the deal drawn card by card in
// dealing order with its regions and hover entries, the game label per layout, the repaint,
// the pointer kept on top, and the face-down deal.
#include "game/table_fixture.h"

#include "table/cells.h"

using namespace table;

namespace {

// Compares what is on bmp at (x, y) with a card picture, wherever the picture is opaque.
bool shows_picture(BITMAP *bmp, int x, int y, BITMAP *pic, int rows = CARD_H)
{
    // rows lets a caller check only a covered card's top strip; pixels of pic in its mask colour
    // are skipped, so cut corners and holes may show anything.
    for (int py = 0; py < rows; py++)
        for (int px = 0; px < CARD_W; px++) {
            const int c = getpixel(pic, px, py);
            if (c != bitmap_mask_color(pic) && getpixel(bmp, x + px, y + py) != c)
                return false;
        }
    return true;
}

// draw_inverted_card draws into scratch_b with its top-left at (INVERT_X, INVERT_Y); x, y are
// offsets into that card.
Rgb inverted_at(int x, int y) { return pixel_rgb(scratch_b, INVERT_X + x, INVERT_Y + y); }

std::vector<std::pair<int, int>> &drawn()
{
    // Function-local static so note_card, a plain function pointer with no state of its own, can
    // reach the list; the deal test clears it before use.
    static std::vector<std::pair<int, int>> v;
    return v;
}

// Packs the place into one int as x*1000+y, so (12, 345) becomes 12345; two places stay apart
// while y stays below 1000.
void note_card(int code, int x, int y) { drawn().push_back({code, x * 1000 + y}); }

}   // namespace

TEST_F(GameTable, InvertedCardInItsThreeCases)
{
    const Rgb black{0, 0, 0}, white{255, 255, 255}, cyan{0, 255, 255};
    struct Case {
        bool red, yellow;
        Rgb paper, ink, red_ink, yellow_ink;
        const char *why;
    };
    // White paper with black ink, a bluish patch, and a red patch on red cards and a yellow one on
    // the court card; each case says how paper, ink and those patches come out.
    const Case cases[] = {
        {true, false, black, cyan, cyan, {}, "red number card: paper black, black ink cyan"},
        {false, false, cyan, white, {}, {}, "black number card: paper cyan, ink white"},
        {true, true, black, white, cyan, {0, 0, 255}, "court card: the plain negative"},
    };
    for (const Case &c : cases) {
        Bitmap pic(CARD_W, CARD_H);
        clear_to_color(pic.b, makecol(255, 255, 255));
        rectfill(pic.b, 10, 10, 20, 20, makecol(0, 0, 0));
        if (c.red)
            rectfill(pic.b, 30, 10, 40, 20, makecol(255, 0, 0));
        if (c.yellow)
            rectfill(pic.b, 50, 10, 60, 20, makecol(255, 255, 0));
        rectfill(pic.b, 10, 60, 20, 70, makecol(100, 150, 200));   // any other colour
        putpixel(pic.b, 1, 1, bitmap_mask_color(pic.b));           // a see-through pixel
        clear_to_color(scratch_b, makecol(1, 2, 3));

        draw_inverted_card(pic.b);
        EXPECT_EQ(inverted_at(35, 50), c.paper) << c.why;
        EXPECT_EQ(inverted_at(15, 15), c.ink) << c.why;
        if (c.red) {
            EXPECT_EQ(inverted_at(35, 15), c.red_ink) << c.why;
        }
        if (c.yellow) {
            EXPECT_EQ(inverted_at(55, 15), c.yellow_ink) << c.why;
        }
        // Any colour outside the special ones gets the plain negative, 255 minus each component:
        // 100,150,200 becomes 155,105,55.
        EXPECT_EQ(inverted_at(15, 65), (Rgb{155, 105, 55})) << c.why;
        // Corners cut, see-through pixels kept, the strip above cleared for the pointer.
        for (auto corner : {std::pair<int, int>{0, 0}, {70, 0}, {0, 95}, {70, 95}, {1, 1}})
            EXPECT_EQ(getpixel(scratch_b, INVERT_X + corner.first, INVERT_Y + corner.second),
                      col_mask)
                << c.why << " corner " << corner.first << "," << corner.second;
        EXPECT_EQ(getpixel(scratch_b, INVERT_X, INVERT_Y - 1), col_mask);
        EXPECT_EQ(getpixel(scratch_b, 799, INVERT_Y - pointer_h), col_mask);
        EXPECT_NE(getpixel(scratch_b, 728, INVERT_Y + 5), col_mask) << "nothing left of it";
    }
}

TEST_F(GameTable, DealIsDrawnCardByCardInDealingOrder)
{
    drawn().clear();
    // Each card drawn during the deal is noted with its place; the observer is removed right after
    // so later drawing does not add to the list.
    card_drawn_observer = note_card;
    start_game(START_NUMBERED, 1);
    card_drawn_observer = nullptr;

    ASSERT_EQ(drawn().size(), 52u);
    size_t i = 0;
    // The deal goes cascade by cascade, top to bottom: cascades 1 to 4 take 7 cards and 5 to 8
    // take 6, 4*7 + 4*6 = 52 draws.
    for (int c = 1; c <= 8; c++)
        for (int r = 0; r < (c <= 4 ? 7 : 6); r++, i++) {
            EXPECT_EQ(drawn()[i].first, board[c][r]) << "draw " << i;
            EXPECT_EQ(drawn()[i].second, cascade_x(c) * 1000 + cascade_row_y(r)) << "draw " << i;
        }

    // On the screen: every covered card's strip and every exposed card whole.
    for (int c = 1; c <= 8; c++) {
        const int rows = c <= 4 ? 7 : 6;
        for (int r = 0; r < rows; r++) {
            // A cascade's last card is whole; the ones above show only their top ROW_STRIP rows.
            const bool last = r == rows - 1;
            EXPECT_TRUE(shows_picture(screen, cascade_x(c), cascade_row_y(r),
                                      data_bitmap(board[c][r]), last ? CARD_H : ROW_STRIP))
                << "cascade " << c << " row " << r;
        }
    }

    // Exactly the eight exposed cards are in the hover list, each marked exposed.
    int listed_cards = 0;
    for (int pos = 1; pos < hover_count; pos++) {
        const Region &g = regions[hover_list[pos]];
        if (g.kind != CARD_KIND)
            continue;
        listed_cards++;
        const CardPlace p = locate_card(g.code);
        EXPECT_EQ(g.exposed, 1);
        // Exposed means the bottom card: row 6 in the 7-card cascades and row 5 in the others.
        EXPECT_EQ(p.row, p.column <= 4 ? 6 : 5);
    }
    EXPECT_EQ(listed_cards, 8);
    EXPECT_EQ(consistency_problem(), "");
    for (int r = 0; r < region_count; r++)
        if (regions[r].kind == CARD_KIND) {
            EXPECT_EQ(regions[r].enabled, 2);
            EXPECT_EQ(regions[r].pressed, 0);
            EXPECT_EQ(regions[r].id, 0);
        }
}

TEST_F(GameTable, LabelPositionPerLayout)
{
    struct Case {
        int fullscreen, status_bar, ms, alrand;
        int y;
        const char *text;
    };
    // The label rises to y 3 only in a window without the status bar; the prefix follows the deal
    // kind, #MS with ms_deal and #AL with alrand_deal.
    const Case cases[] = {
        {0, 0, 1, 0, 3, "#MS 4321"},
        {0, 1, 1, 0, 30, "#MS 4321"},
        {1, 0, 0, 1, 30, "#AL 4321"},
        {1, 1, 0, 1, 30, "#AL 4321"},
    };
    for (const Case &c : cases) {
        fullscreen = c.fullscreen;
        status_bar = c.status_bar;
        ms_deal = c.ms;
        alrand_deal = c.alrand;
        pointer_x = pointer_prev_x = 400;   // away from the label
        pointer_y = pointer_prev_y = 400;
        start_game(START_NUMBERED, 4321);
        EXPECT_EQ(label_x(), 700);
        EXPECT_EQ(label_y(), c.y);

        // The expected text, printed in black on the colour under the label.
        Bitmap expect(LABEL_W, LABEL_H);
        // The expected label starts from back_buffer as compose_screen leaves it under the label,
        // then gets the text in colour 0 with a transparent background (-1).
        compose_screen(1);
        blit(back_buffer, expect.b, 700, c.y, 0, 0, LABEL_W, LABEL_H);
        textout_ex(expect.b, dialog_font(), c.text, 0, 0, 0, -1);
        draw_game_label();
        EXPECT_TRUE(same_area(screen, 700, c.y, expect.b, 0, 0, LABEL_W, LABEL_H))
            << c.text << " at y " << c.y;
    }
    // Leaves the layout and deal kind at a window, no bar and the MS deal, so later tests do not
    // inherit the last case.
    fullscreen = status_bar = 0;
    ms_deal = 1;
    alrand_deal = 0;
}

TEST_F(GameTable, PointerStaysOnTopOfTheDealAndLeavesNoTrail)
{
    // Sets the mouse and updates the pointer before the deal, so the deal is drawn with the
    // pointer already in place.
    set_mouse(40, 200);
    update_pointer();
    start_game(START_NUMBERED, 1);
    // The pointer is drawn over the cards, and what it covers is kept in pointer_under.
    const int sx = pointer_x, sy = pointer_y;
    for (int y = 0; y < pointer_h; y++)
        for (int x = 0; x < pointer_w; x++) {
            const int c = getpixel(pointer_sprite, x, y);
            if (c != col_mask) {
                ASSERT_EQ(getpixel(back_buffer, sx + x, sy + y), c) << x << "," << y;
            }
        }
    // A copy of 11 by 20 pixels from pointer_under, taken before the pointer moves, must later
    // match back_buffer at the pointer's old place.
    Bitmap under(11, 20);
    blit(pointer_under, under.b, 0, 0, 0, 0, 11, 20);
    pass(600, 500, 0);
    for (int r = 0; r < 7; r++)
        EXPECT_TRUE(shows_picture(back_buffer, cascade_x(1), cascade_row_y(r),
                                  data_bitmap(board[1][r]), r == 6 ? CARD_H : ROW_STRIP))
            << "row " << r << " after the pointer left";
    EXPECT_TRUE(same_area(back_buffer, sx, sy, under.b, 0, 0, 11, 20));
}

TEST_F(GameTable, RedrawBoardRepaintsCascadesAndCells)
{
    // build takes the cascades, then the four free cells, then the four home cells, so 5C lands in
    // cells[0] and AD in cells[5].
    build({{{"KH 7C 6D", "QS", "", "QH", "JS", "9H", "TS", "TD"}},
           {{"5C", "", "", ""}},
           {{"", "AD", "", ""}}});
    pointer_x = pointer_prev_x = 400;
    pointer_y = pointer_prev_y = 500;
    compose_screen(1);   // the table redrawn from nothing: no cards
    draw_cells();
    // The 6D must be missing before redraw_board, so the checks after it show the cards came from
    // redraw_board.
    EXPECT_FALSE(shows_picture(screen, cascade_x(1), cascade_row_y(2), data_bitmap(code_of("6D"))));
    redraw_board();
    EXPECT_TRUE(shows_picture(screen, cascade_x(1), cascade_row_y(0), data_bitmap(code_of("KH")),
                              ROW_STRIP));
    EXPECT_TRUE(shows_picture(screen, cascade_x(1), cascade_row_y(2), data_bitmap(code_of("6D"))));
    // A card in a cell is drawn one pixel in from the cell's corner.
    EXPECT_TRUE(shows_picture(screen, cells[0].x + 1, cells[0].y + 1, data_bitmap(code_of("5C"))));
    EXPECT_TRUE(shows_picture(screen, cells[5].x + 1, cells[5].y + 1, data_bitmap(code_of("AD"))));
}

TEST_F(GameTable, FaceDownDealShowsBacksEverywhere)
{
    start_game(START_FACE_DOWN, 0);
    BITMAP *back = data_bitmap(CARD_BACK);
    for (int c = 1; c <= 8; c++)
        EXPECT_TRUE(shows_picture(screen, cascade_x(c), cascade_row_y(c <= 4 ? 6 : 5), back))
            << "cascade " << c;

    // Selected: the inverted back.
    const int code = board[1][6];
    // After selection the card on the screen must match the inverted back, compared 5 pixels in
    // over 60 by 30.
    click_card(code);
    ASSERT_EQ(selected_region, card_region(code));
    draw_inverted_card(back);
    EXPECT_TRUE(same_area(screen, cascade_x(1) + 5, cascade_row_y(6) + 5, scratch_b, INVERT_X + 5,
                          INVERT_Y + 5, 60, 30));

    // Moved: still the back where it lands.
    point_at_cell(0);
    ASSERT_EQ(pending_move, 2);
    click(mouse_pos_x, mouse_pos_y);
    EXPECT_EQ(cells[0].code, code);
    EXPECT_TRUE(shows_picture(screen, cells[0].x + 1, cells[0].y + 1, back, 40));
    // Sets special_deal back to 0 so the face-down deal does not carry into later tests.
    special_deal = 0;
}
