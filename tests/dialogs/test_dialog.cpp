// SPDX-License-Identifier: MIT
// Dialog windows: the frame in both colour classes, the regions and modal flags of an open
// window, closing back to exactly the table that was there, pressing and releasing a button,
// and dragging the window by its title bar with its controls.
#include "../gui/interface_fixture.h"

#include "dialogs/confirm.h"

using namespace ui;

namespace {

// With the window 230 x 170 centred on 800 x 600, WX = (800 - 230) / 2 = 285 and WY = (600 - 170)
// / 2 = 215. Every screen-space expectation below is built from these four numbers.
constexpr int WX = 285, WY = 215, WW = 230, WH = 170;   // Select Game, centred on 800 x 600

// Sets the same menu request and pending flag that choosing Game > Select Game would set. Callers
// check dialog_kind right after this, so the one-pixel pointer move is what gets the pending
// request acted on.
void open_select_game_by_request()
{
    menu_request[MENU_GAME][REQ_SELECT_GAME] = 1;
    dialog_pending = 1;
    move_to(mouse_x, mouse_y + 1);
}

// With a game on the table Select Game asks first; these tests want the window itself.
void open_select_game_now()
{
    open_select_game();
}

// Equal red, green and blue go through makecol, so the expected grey is encoded for whatever
// colour depth prepare set up.
int grey(int v) { return makecol(v, v, v); }

// The frame is drawn differently per depth. At 32 bits it has a black outline and a grey gradient
// title bar; at 8 bits it has a raised edge and a flat col_title bar. All probe coordinates are
// relative to dialog_image.
TEST(DialogFrame, BothColourClasses)
{
    for (int depth : {32, 8}) {
        Layout l;
        l.depth = depth;
        prepare(l);
        open_select_game_by_request();
        ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME) << depth;
        BITMAP *im = dialog_image;
        struct Probe {
            int x, y, colour;
            const char *what;
        };
        // These close-box probes are shared by both depths. WW - 20 = 210 is the same offset as
        // the close box region checked in OpenWindowRegionsAndModalFlags.
        std::vector<Probe> probes = {
            {WW - 20, 5, col_white, "close box raised edge"},
            {WW - 4, 19, 0, "close box shadow"},
            {WW - 16, 15, col_black, "cross"},
            {WW - 8, 8, col_black, "cross"},
            {WW - 16, 8, col_black, "cross"},
            {WW - 18, 12, col_face, "close box face"},
            {20, 100, col_face, "body"},
        };
        if (depth == 32) {
            // The gradient darkens downwards: grey 210 at row 3, 120 at row 12 and 30 at row 21.
            // Face colour at columns 2 and WW - 2 and at row 22 bounds the bar to x 3..WW-3 and y
            // 3..21.
            probes.insert(probes.end(), {{0, 0, col_black, "outline"},
                                         {WW - 1, WH - 1, col_black, "outline"},
                                         {3, 3, grey(210), "gradient top"},
                                         {WW - 3, 21, grey(30), "gradient bottom"},
                                         {3, 12, grey(120), "gradient middle"},
                                         {2, 12, col_face, "left of the bar"},
                                         {WW - 2, 12, col_face, "right of the bar"},
                                         {3, 22, col_face, "below the bar"}});
        } else {
            probes.insert(probes.end(), {{0, 0, col_white, "raised edge"},
                                         {WW - 1, WH - 1, 0, "raised edge shadow"},
                                         {3, 3, col_title, "title bar"},
                                         {WW - 3, 21, col_title, "title bar"},
                                         {3, 22, col_face, "below the bar"}});
        }
        for (const Probe &p : probes)
            EXPECT_EQ(getpixel(im, p.x, p.y), p.colour)
                << depth << ": " << p.what << " at " << p.x << "," << p.y;
        // Bold titles are printed twice, one pixel apart, so the text must be found at both x 7
        // and x 8.
        EXPECT_TRUE(shows_text(im, 7, 3, "Select Game", col_white)) << depth;
        EXPECT_TRUE(shows_text(im, 8, 3, "Select Game", col_white)) << depth;
        // The screen must hold an exact copy of dialog_image at the window's place.
        EXPECT_TRUE(same_area(screen, WX, WY, im, 0, 0, WW, WH)) << depth << ": on the screen";
        finish();
    }
}

TEST_F(Interface, OpenWindowRegionsAndModalFlags)
{
    open_select_game_by_request();
    ASSERT_GT(dialog_window, 0);
    const int w = dialog_window;
    struct Expected {
        int kind, id, x, y, w, h;
    };
    const Expected want[] = {
        {REGION_WINDOW, 0, WX, WY, WW, WH},            {REGION_CLOSE_BOX, 0, WX + 210, WY + 5, 16, 14},
        {REGION_BUTTON, 1, WX + 40, WY + 125, 70, 25}, {REGION_BUTTON, 2, WX + 120, WY + 125, 70, 25},
        {REGION_WINDOW, HOT_AREA_ID, WX + 86, WY + 87, 54, 23},
    };
    // region_count == w + 5 means the window's five regions are the last entries in the table.
    // They are, in order: window, close box, the two buttons, and the hot area.
    ASSERT_EQ(region_count, w + 5);
    for (int i = 0; i < 5; i++) {
        const Region &r = regions[w + i];
        EXPECT_EQ(r.kind, want[i].kind) << i;
        EXPECT_EQ(r.x, want[i].x) << i;
        EXPECT_EQ(r.y, want[i].y) << i;
        EXPECT_EQ(r.w, want[i].w) << i;
        EXPECT_EQ(r.h, want[i].h) << i;
        EXPECT_EQ(r.pressed, 0) << i;
    }
    EXPECT_EQ(regions[w + 4].id, HOT_AREA_ID);
    // The hot area must also be in the hover list, while hover over the table is switched off.
    EXPECT_GT(hover_position(w + 4), 0) << "the hot area is listed";
    EXPECT_EQ(window_open, 1);
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_EQ(table_hover_enabled, 0);
    EXPECT_EQ(select_game_state, 0);
}

// A refused window leaves everything as it was: the open window, the region table, the modal
// flags and the screen.
TEST_F(Interface, OpeningIsRefusedOverAWindowOrAFullRegionTable)
{
    // A game is started so that state covers a real table. open_select_game_now is used because it
    // skips the confirmation that the request path would ask first.
    start_game(START_NUMBERED, 5);
    struct State {
        int regions, window, open, keys, hover;
        BITMAP *image;
    };
    // The snapshot compares dialog_image by pointer only, so it proves that no new image was made.
    // It does not check the image's pixels.
    auto state = [] {
        return State{region_count, dialog_window,       window_open,
                     keys_enabled, table_hover_enabled, dialog_image};
    };
    auto same = [](const State &a, const State &b) {
        return a.regions == b.regions && a.window == b.window && a.open == b.open &&
               a.keys == b.keys && a.hover == b.hover && a.image == b.image;
    };

    // A second window while one is open.
    open_select_game_now();
    ASSERT_EQ(dialog_window > 0, true);
    const State first = state();
    const auto shown = clean_screen();
    const Region window = regions[dialog_window];
    // Opening a second window must return false and leave the screen equal to the back buffer.
    EXPECT_FALSE(open_dialog_window(100, 100, 300, 200));
    EXPECT_TRUE(same(state(), first)) << "a second window changes nothing";
    EXPECT_EQ(regions[dialog_window].x, window.x);
    EXPECT_EQ(regions[dialog_window].w, window.w);
    EXPECT_TRUE(same_screen(*shown, *clean_screen()));
    EXPECT_TRUE(screen_shows_back_buffer());
    close_dialog_window();
    ASSERT_EQ(window_open, 0);

    // A region table with room for one region, not the two a window takes.
    Region filler = {};
    filler.kind = REGION_BUTTON;
    filler.x = filler.y = -100;   // off the screen: no press reaches it
    // This fills the table to one free slot. A window needs at least two regions (window and close
    // box), so the next open must be refused.
    while (region_count < MAX_REGIONS - 1)
        add_region(filler);
    const State full = state();
    const auto table = clean_screen();
    EXPECT_FALSE(open_dialog_window(dialog_x(230), dialog_y(170), 230, 170));
    EXPECT_TRUE(same(state(), full)) << "a full table changes nothing";
    // A refused open must not allocate a dialog image.
    EXPECT_EQ(dialog_image, nullptr);
    EXPECT_TRUE(same_screen(*table, *clean_screen()));

    // With room for two it opens: the refusal above was the table's size.
    region_count = MAX_REGIONS - 2;
    EXPECT_TRUE(open_dialog_window(dialog_x(230), dialog_y(170), 230, 170));
    EXPECT_EQ(region_count, MAX_REGIONS);
    close_dialog_window();
}

TEST_F(Interface, ClosingPutsBackExactlyTheTable)
{
    start_game(START_NUMBERED, 1);
    move_to(300, 400);
    const auto before = clean_screen();
    const int count = region_count, listed = hover_count;
    open_select_game_now();
    ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
    // dialog_window + 1 is the close box region, and clicking its centre closes the window.
    const int close = dialog_window + 1;
    click(mid_x(close), mid_y(close));   // the pointer rests on the window as it goes
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(dialog_image, nullptr);
    // The region count, hover list and modal flags must all return to their pre-open values, and
    // the pixels must match the snapshot taken before opening.
    EXPECT_EQ(region_count, count);
    EXPECT_EQ(hover_count, listed);
    EXPECT_EQ(window_open, 0);
    EXPECT_EQ(keys_enabled, 1);
    EXPECT_EQ(table_hover_enabled, 1);
    EXPECT_EQ(dialog_kind, DIALOG_NONE);
    EXPECT_EQ(select_game_state, 0) << "closed with a game in progress";
    EXPECT_TRUE(same_screen(*before, *clean_screen()));
    EXPECT_TRUE(screen_shows_back_buffer());
}

TEST_F(Interface, ButtonReleasedOffItOnlyRestoresItsLook)
{
    open_select_game_by_request();
    const int ok = dialog_window + 2;
    const Region r = regions[ok];
    // pass with 1 moves with the button held. Pressing on OK (dialog_window + 2) marks it pressed
    // and draws a dark top-left corner.
    pass(mid_x(ok), mid_y(ok), 1);
    EXPECT_EQ(regions[ok].pressed, 1);
    EXPECT_EQ(getpixel(screen, r.x, r.y), 0) << "the pressed look's sunken edge";
    // Dragging away and releasing at (600, 500) outside the button must not act on it. The window
    // stays open, and only the raised look is redrawn.
    pass(600, 500, 1);
    release_at(600, 500);
    EXPECT_EQ(dialog_kind, DIALOG_SELECT_GAME) << "still open";
    EXPECT_EQ(regions[ok].pressed, 0);
    // The button's rectangle is translated into dialog_image coordinates by subtracting WX and WY.
    // The compared area is one pixel wider and taller than the region.
    EXPECT_TRUE(same_area(screen, r.x, r.y, dialog_image, r.x - WX, r.y - WY, r.w + 1, r.h + 1))
        << "the raised look is back";
}

TEST(DialogDrag, TitleBarMovesWindowAndControls)
{
    struct Case {
        int grab_x, dx, dy;
        const char *why;
    };
    // Every grab is at WY + 10, inside the title bar (rows 3..21). WX + 228 lies right of the
    // close box, which ends at WX + 226, but still inside the 230-wide window.
    const Case cases[] = {
        {WX + 60, 40, 50, "down and right"},
        {WX + 60, -120, -90, "up and left"},
        {WX + 228, -100, 30, "grabbed right of the close box: the pointer sticks out"},
        {WX + 60, 600, 0, "partly off the screen"},
    };
    for (const Case &c : cases) {
        prepare();
        start_game(START_NUMBERED, 2);
        move_to(c.grab_x, WY + 10);
        const auto before = clean_screen();
        open_select_game_now();
        ASSERT_EQ(dialog_kind, DIALOG_SELECT_GAME);
        const int w = dialog_window;
        // These five saved regions (window, close box, two buttons, hot area) must each shift by
        // exactly dx, dy.
        Region old[5];
        for (int i = 0; i < 5; i++)
            old[i] = regions[w + i];

        pass(c.grab_x, WY + 10, 1);
        ASSERT_EQ(regions[w].pressed, 1) << c.why;
        // The pointer is hidden for the whole drag and shown again on release.
        EXPECT_EQ(pointer_visible, 0) << c.why;
        // The pointer moves in four steps, using truncating division. For dy = -90 the steps are
        // -22, -45, -67 and -90, so the last step always lands on the full offset.
        for (int step = 1; step <= 4; step++)
            pass(c.grab_x + c.dx * step / 4, WY + 10 + c.dy * step / 4, 1);
        release_at(c.grab_x + c.dx, WY + 10 + c.dy);
        EXPECT_EQ(regions[w].pressed, 0) << c.why;
        EXPECT_EQ(pointer_visible, 1) << c.why;
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(regions[w + i].x, old[i].x + c.dx) << c.why << " region +" << i;
            EXPECT_EQ(regions[w + i].y, old[i].y + c.dy) << c.why << " region +" << i;
        }
        const int nx = WX + c.dx, ny = WY + c.dy;
        const auto now = clean_screen();
        // Outside the window's new rectangle the screen must equal the table before the window
        // opened. This means the old position leaves no trace.
        EXPECT_TRUE(same_screen_except(*before, *now, nx, ny, WW, WH))
            << c.why << ": the table is back wherever the window is not";
        const int vis_w = std::min(WW, 800 - nx);
        EXPECT_TRUE(same_area(now->b, nx, ny, dialog_image, 0, 0, vis_w, WH)) << c.why;
        EXPECT_TRUE(screen_shows_back_buffer()) << c.why;
        // Cancel is clicked only when the window's right edge lies within the 800 columns, so its
        // centre can be reached on screen.
        if (nx + WW <= 800) {
            // dialog_window + 3 is Cancel, and closing from the new place must restore the
            // original table.
            click(mid_x(w + 3), mid_y(w + 3));   // Cancel at its new place
            EXPECT_EQ(dialog_window, -1) << c.why;
            EXPECT_TRUE(same_screen(*before, *clean_screen())) << c.why;
        }
        finish();
    }
}

TEST_F(Interface, ConfirmationLayout)
{
    // New Game is requested with a game in progress, which opens the confirmation instead of
    // dealing.
    start_game(START_NUMBERED, 4);
    menu_request[MENU_GAME][REQ_NEW_GAME] = 1;
    dialog_pending = 1;
    move_to(400, 500);
    ASSERT_EQ(dialog_kind, DIALOG_CONFIRM);
    const int w = dialog_window;
    // The window is 320 x 110, centred: (800 - 320) / 2 = 240 and (600 - 110) / 2 = 245. YES sits
    // 80 columns and 70 rows inside it, and NO starts 85 columns later (75 wide plus a 10-pixel
    // gap).
    EXPECT_EQ(regions[w].x, 240);
    EXPECT_EQ(regions[w].y, 245);
    EXPECT_EQ(regions[w].w, 320);
    EXPECT_EQ(regions[w].h, 110);
    EXPECT_EQ(regions[w + 2].x, 320);
    EXPECT_EQ(regions[w + 2].y, 315);
    EXPECT_EQ(regions[w + 2].w, 75);
    EXPECT_EQ(regions[w + 3].x, 405);
    // There are four regions (window, close box, YES, NO) and no hot area.
    EXPECT_EQ(region_count, w + 4);
    EXPECT_TRUE(shows_text(dialog_image, 7, 3, "Tresselin", col_white));
    EXPECT_TRUE(shows_text(dialog_image, 20, 40, CONFIRM_TEXT, 0));
    EXPECT_TRUE(shows_text(dialog_image, 106, 75, "YES", 0));
    EXPECT_TRUE(shows_text(dialog_image, 194, 75, "NO", 0));
    keys_once(K_ESC);   // Esc answers like NO
    EXPECT_EQ(dialog_window, -1);
    // Answering NO leaves the running game untouched. No cards were moved, and no loss is counted.
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(game_stats.losses, 0);
}

} // namespace
