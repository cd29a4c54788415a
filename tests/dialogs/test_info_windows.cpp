// SPDX-License-Identifier: MIT
// Help, Credits, About Tresselin and About Author: the windows, the watermark's brick pattern,
// the texts in their colours (bold printed twice), the pictures in their sunken panels, the
// product's own content inside its window, F2 over these windows, and the face-down deal's
// number.
#include "../gui/interface_fixture.h"

#include "dialogs/info_windows.h"
#include "gui/frame.h"
#include "table/render.h"
#include "video/keys.h"

#include <cstring>
#include <vector>

using namespace ui;

namespace {

// Each entry describes one Help-menu window: the menu request that opens it, the dialog_kind it
// should set, its size, and its title. Help expects DIALOG_NONE, so it sets no kind of its own.
struct Window {
    int row, column;        // the menu request that opens it
    int kind;
    int w, h;
    const char *title;
};
const Window HELP = {MENU_HELP, REQ_HELP, DIALOG_NONE, 390, 340, "Help"};
const Window CREDITS = {MENU_HELP, REQ_CREDITS, DIALOG_CREDITS, 412, 290, "Credits"};
const Window ABOUT = {MENU_HELP, REQ_ABOUT, DIALOG_ABOUT, 380, 296, "About Tresselin"};
const Window AUTHOR = {MENU_HELP, REQ_ABOUT_AUTHOR, DIALOG_ABOUT_AUTHOR, 420, 200,
                       "About Author"};

void open_window(const Window &w)
{
    // The pointer move afterwards is what lets the raised request be handled before the caller
    // checks the window.
    raise_menu_request(w.row, w.column);
    move_to(20, 580);
}

int colour(int r, int g, int b) { return makecol(r, g, b); }

TEST(InfoWindows, OpenCentredWithTheirTitleAndKind)
{
    for (const Window *w : {&HELP, &CREDITS, &ABOUT, &AUTHOR}) {
        prepare();
        open_window(*w);
        ASSERT_GT(dialog_window, 0) << w->title;
        const Region &r = regions[dialog_window];
        // Each window is centred on 800 x 600. For Credits, x = 400 - 206 = 194 and y = 300 - 145
        // = 155.
        EXPECT_EQ(r.x, 400 - w->w / 2) << w->title;
        EXPECT_EQ(r.y, 300 - w->h / 2) << w->title;
        EXPECT_EQ(r.w, w->w) << w->title;
        EXPECT_EQ(r.h, w->h) << w->title;
        EXPECT_EQ(dialog_kind, w->kind) << w->title;
        // Only the window and close-box regions are added, so these windows have no buttons and
        // are closed by Esc or the close box.
        EXPECT_EQ(region_count, dialog_window + 2) << w->title << ": no buttons";
        EXPECT_TRUE(shows_text(dialog_image, 7, 3, w->title, col_white)) << w->title;
        EXPECT_TRUE(shows_text(dialog_image, 8, 3, w->title, col_white)) << w->title;
        EXPECT_TRUE(same_area(screen, r.x, r.y, dialog_image, 0, 0, w->w, w->h)) << w->title;
        ui::key(K_ESC);
        EXPECT_EQ(dialog_window, -1) << w->title << ": Esc closes it";
        EXPECT_EQ(window_open, 0) << w->title;
        finish();
    }
}

TEST_F(Interface, WatermarkIsLaidLikeBricks)
{
    ASSERT_TRUE(open_dialog_window(100, 100, 420, 300));
    clear_to_color(dialog_image, col_face);
    // The watermark's figure pixels are painted col_light. Ground pixels are left as the col_face
    // set just before.
    draw_watermark(3);
    // What picture 73 says: its (0, 0) colour is the ground, its (43, 23) colour the figure.
    BITMAP *pic = data_bitmap(WATERMARK_PICTURE);
    const int ground = getpixel(pic, 0, 0), figure = getpixel(pic, 43, 23);
    ASSERT_NE(ground, figure);
    struct Brick {
        int x, y;
        const char *why;
    };
    // Bricks are 120 x 60, laid 130 apart across and 70 apart down. Row 0 starts at x -65, row 1
    // at x 5, and row 2 repeats row 0. Gaps are 10 pixels each way, and nothing is drawn above y
    // 30.
    const Brick bricks[] = {
        {65, 30, "row 0, second brick: 130 - 65"},   {195, 30, "row 0, third brick"},
        {5, 100, "row 1, first brick: shifted to 5"}, {135, 100, "row 1, second brick"},
        {195, 170, "row 2 like row 0"},
    };
    for (const Brick &b : bricks) {
        int figures = 0;
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 120; x++) {
                const int p = getpixel(pic, x, y);
                const int want = p == figure ? col_light : col_face;
                if (p == figure)
                    figures++;
                ASSERT_EQ(getpixel(dialog_image, b.x + x, b.y + y), want)
                    << b.why << " at " << x << "," << y;
            }
        // Requiring more than 200 figure pixels keeps the comparison from passing on a picture
        // that is all ground.
        EXPECT_GT(figures, 200) << "the picture has figures to show";
    }
    // The first brick of an even row hangs off the left edge: its right part shows.
    for (int y = 0; y < 60; y++)
        for (int x = 65; x < 120; x++)
            ASSERT_EQ(getpixel(dialog_image, x - 65, 30 + y),
                      getpixel(pic, x, y) == figure ? col_light : col_face)
                << "clipped brick at " << x << "," << y;
    // Between the rows nothing is drawn.
    EXPECT_EQ(count_colour(dialog_image, 0, 90, 420, 10, col_light), 0);
    // The top 30 rows, above the first brick row, must hold no watermark pixels.
    EXPECT_EQ(count_colour(dialog_image, 0, 0, 420, 30, col_light), 0);
}

// Texts the layout fixes, with their places and colours.
struct Fixed {
    const Window *window;
    int x, y;
    int r, g, b;
    // A bold text is also expected one pixel to the right, because bold is printed twice.
    bool bold;
    const char *text;
};

// Every fixed text is checked at 32 and 8 bits, with a fresh prepare for each window and depth.
// colour() goes through makecol, so the expected ink matches the depth under test.
TEST(InfoWindows, TextsInTheirColours)
{
    const Fixed fixed[] = {
        {&HELP, 18, 45, 0, 0, 0, true, "Object of the game"},
        {&HELP, 18, 62, 0, 0, 0, false, "You must move all the cards to the home cells(cells"},
        {&HELP, 18, 79, 0, 0, 0, false, "that are right side of the king) using free cells"},
        {&HELP, 18, 96, 0, 0, 0, false, "(cells that are left side of the king)."},
        {&HELP, 18, 138, 0, 0, 0, true, "Playing the game"},
        {&HELP, 18, 155, 0, 0, 0, false, "To move a(or group of) card click a card, then click"},
        {&HELP, 18, 172, 0, 0, 0, false, "where mouse turns into a arrow. To de-select the"},
        {&HELP, 18, 189, 0, 0, 0, false, "card, click the card again."},
        {&HELP, 18, 231, 0, 0, 0, true, "Note"},
        {&HELP, 18, 248, 0, 0, 0, false, "Use Alt + X to immediatly terminate the program."},
        {&HELP, 18, 265, 0, 0, 0, false, "When you terminate the program with a incomplete"},
        {&HELP, 18, 282, 0, 0, 0, false, "game then it will be taken as loss on the next"},
        {&HELP, 18, 299, 0, 0, 0, false, "instance when the program is run."},
        {&CREDITS, 13, 38, 0, 40, 192, false, "Thanks to"},
        {&CREDITS, 13, 89, 0, 40, 192, false, "Thanks to"},
        {&CREDITS, 85, 38, 248, 96, 88, true, "Allegro 4"},
        {&CREDITS, 158, 38, 0, 40, 192, false, "for graphics, input, sound and timers."},
        {&CREDITS, 85, 55, 248, 96, 88, true, "libmpg123"},
        {&CREDITS, 158, 55, 0, 40, 192, false, "for decoding the MP3 songs."},
        {&CREDITS, 85, 72, 248, 96, 88, true, "JPGalleg"},
        {&CREDITS, 200, 72, 0, 40, 192, false, "and libjpeg-turbo for JPEGs."},
        {&CREDITS, 85, 89, 248, 96, 88, true, "the DejaVu fonts and FreeType"},
        {&CREDITS, 14, 181, 40, 104, 0, false,
         "Thanks to those who reported bugs, comments and those"},
        {&CREDITS, 14, 198, 40, 104, 0, false, "who enjoyed using this program."},
        {&ABOUT, 32, 115, 152, 104, 0, true, "Tresselin"},
        {&ABOUT, 32, 215, 40, 104, 0, false, "Any comments and bug reports are welcome."},
        {&AUTHOR, 190, 38, 48, 166, 0, false, "NAME:"},
        {&AUTHOR, 190, 57, 184, 128, 248, false, "SEX:"},
        {&AUTHOR, 190, 76, 248, 232, 16, false, "D.O.B:"},
        {&AUTHOR, 190, 95, 0, 40, 192, false, "UG:"},
        {&AUTHOR, 190, 114, 72, 232, 248, false, "E-mail:"},
        {&AUTHOR, 190, 133, 152, 104, 0, false, "YM!:"},
    };
    for (int depth : {32, 8}) {
        for (const Window *w : {&HELP, &CREDITS, &ABOUT, &AUTHOR}) {
            Layout l;
            l.depth = depth;
            prepare(l);
            open_window(*w);
            ASSERT_GT(dialog_window, 0);
            for (const Fixed &f : fixed) {
                if (f.window != w)
                    continue;
                // Each entry is checked only in its own window. Both "Thanks to" rows in Credits
                // share one colour but have different y values.
                const int c = colour(f.r, f.g, f.b);
                EXPECT_TRUE(shows_text(dialog_image, f.x, f.y, f.text, c))
                    << depth << " " << w->title << ": " << f.text;
                if (f.bold) {
                    EXPECT_TRUE(shows_text(dialog_image, f.x + 1, f.y, f.text, c))
                        << depth << " " << w->title << ": " << f.text << " is bold";
                }
            }
            finish();
        }
    }
}

// One probe per colour in the product's own content: the pixel of its glyph at the given
// place, whatever text is there.
TEST(InfoWindows, ContentColourProbes)
{
    struct Probe {
        const Window *window;
        int x, y;   // where a text of this colour starts
        int r, g, b;
        const char *what;
    };
    const Probe probes[] = {
        {&CREDITS, 85, 38, 248, 96, 88, "first contributor, salmon"},
        {&CREDITS, 85, 89, 248, 96, 88, "fourth row's names"},
        {&CREDITS, 14, 118, 0, 128, 128, "thanks to library developers, teal"},
        {&CREDITS, 14, 261, 0, 128, 128, "dedication, teal"},
        {&ABOUT, 145, 38, 248, 96, 88, "maker's label, salmon"},
        {&ABOUT, 260, 38, 0, 40, 192, "its note, blue"},
        {&ABOUT, 145, 74, 0, 40, 192, "its last line"},
        {&ABOUT, 92, 115, 0, 128, 128, "description, teal"},
        {&ABOUT, 32, 183, 0, 128, 128, "Enjoy!"},
        {&ABOUT, 32, 266, 40, 104, 0, "contact, green"},
        {&AUTHOR, 250, 38, 248, 96, 88, "name, salmon"},
        {&AUTHOR, 250, 57, 184, 128, 248, "violet value"},
        {&AUTHOR, 250, 76, 248, 232, 16, "yellow value"},
        {&AUTHOR, 250, 95, 0, 40, 192, "blue value"},
        {&AUTHOR, 250, 114, 72, 232, 248, "cyan value"},
        {&AUTHOR, 250, 133, 152, 104, 0, "brown value"},
        {&AUTHOR, 32, 170, 0, 128, 128, "caption, teal"},
    };
    for (const Window *w : {&CREDITS, &ABOUT, &AUTHOR}) {
        prepare();
        open_window(*w);
        for (const Probe &p : probes) {
            if (p.window != w)
                continue;
            // More than 3 pixels of the colour in a 12 x 16 box at the text's start is taken as a
            // glyph of that colour being present.
            EXPECT_GT(count_colour(dialog_image, p.x, p.y, 12, 16, colour(p.r, p.g, p.b)), 3)
                << w->title << ": " << p.what;
        }
        finish();
    }
}

TEST(InfoWindows, PicturesInSunkenPanels)
{
    struct Case {
        const Window *window;
        int picture;
        int x1, y1, x2, y2;   // the panel
    };
    const Case cases[] = {{&ABOUT, ABOUT_PICTURE, 14, 34, 136, 96},
                          {&AUTHOR, AUTHOR_PICTURE, 14, 34, 176, 156}};
    for (const Case &c : cases) {
        prepare();
        open_window(*c.window);
        BITMAP *pic = data_bitmap(c.picture);
        // The picture is copied pixel for pixel one pixel inside the panel's top-left corner.
        EXPECT_TRUE(same_area(dialog_image, c.x1 + 1, c.y1 + 1, pic, 0, 0, pic->w, pic->h))
            << c.window->title << ": the picture as it is";
        // Sunken: dark above and to the left, light below and to the right.
        EXPECT_EQ(getpixel(dialog_image, c.x1, c.y1 + 20), ZERO) << c.window->title;
        EXPECT_EQ(getpixel(dialog_image, c.x1 + 20, c.y1), ZERO) << c.window->title;
        EXPECT_EQ(getpixel(dialog_image, c.x2, c.y1 + 20), col_light) << c.window->title;
        EXPECT_EQ(getpixel(dialog_image, c.x1 + 20, c.y2), col_light) << c.window->title;
        EXPECT_EQ(getpixel(dialog_image, c.x2 - 1, c.y1 + 20), col_white) << c.window->title;
        finish();
    }
}

TEST_F(Interface, HelpTextLiesInAWhiteField)
{
    open_window(HELP);
    // The white field sits inside a sunken edge at x 8. A 369 x 10 strip from (10, 32) must be
    // entirely white (3690 pixels).
    EXPECT_EQ(getpixel(dialog_image, 8, 100), ZERO) << "sunken edge";
    EXPECT_EQ(getpixel(dialog_image, 380, 100), col_white);
    EXPECT_EQ(count_colour(dialog_image, 10, 32, 369, 10, col_white), 369 * 10);
    EXPECT_EQ(getpixel(dialog_image, 300, 320), col_white);
    // No col_light anywhere in the field shows no watermark is drawn behind the Help text.
    EXPECT_EQ(count_colour(dialog_image, 10, 32, 369, 297, col_light), 0) << "no watermark";
}

// The product's own lines are of its own length: none may run into the window's edge.
TEST(InfoWindows, OwnContentStaysInsideTheWindow)
{
    for (const Window *w : {&HELP, &CREDITS, &ABOUT, &AUTHOR}) {
        prepare();
        open_window(*w);
        ASSERT_GT(dialog_window, 0);
        // Nothing is printed in the last four columns: the edge stays clear of text.
        const int inks[] = {colour(0, 40, 192), colour(248, 96, 88), colour(0, 128, 128),
                            colour(40, 104, 0), colour(152, 104, 0), colour(48, 166, 0),
                            colour(184, 128, 248), colour(248, 232, 16), colour(72, 232, 248)};
        for (int ink : inks)
            EXPECT_EQ(count_colour(dialog_image, w->w - 4, 22, 4, w->h - 22, ink), 0)
                << w->title << ": text runs into the edge";
        finish();
    }
}

// Each thanked name ends before its row's words go on, so the two never print over each other.
TEST(InfoWindows, CreditsNamesEndBeforeTheirRowGoesOn)
{
    prepare();
    open_window(CREDITS);
    ASSERT_GT(dialog_window, 0);
    const int salmon = colour(248, 96, 88), blue = colour(0, 40, 192);
    // Each name is salmon and starts at x 85, and the row's blue words start at goes_on. The
    // checks need some salmon before goes_on, no salmon from goes_on - 1 to the window's 412-pixel
    // width, and no blue over the name.
    const struct {
        int y, goes_on;
    } rows[] = {{38, 158}, {55, 158}, {72, 200}};
    for (const auto &r : rows) {
        EXPECT_GT(count_colour(dialog_image, 85, r.y, r.goes_on - 85, 16, salmon), 0) << r.y;
        EXPECT_EQ(count_colour(dialog_image, r.goes_on - 1, r.y, 412 - r.goes_on, 16, salmon), 0)
            << r.y << ": the name runs into the words after it";
        EXPECT_EQ(count_colour(dialog_image, 85, r.y, r.goes_on - 85, 16, blue), 0) << r.y;
    }
    finish();
}

TEST_F(Interface, F2OverAboutAuthorLaysOutDescendingColumns)
{
    // The fixture starts with no game, so F2 over About Author is allowed. It closes the window
    // and deals special deal 1.
    open_window(AUTHOR);
    ASSERT_EQ(dialog_kind, DIALOG_ABOUT_AUTHOR);
    ui::key(K_F2);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(special_deal, 1);
    // Special deal 1 puts seven cards in the first cascade, in descending order 51 down to 45,
    // with the eighth slot empty.
    for (int r = 0; r < 7; r++)
        EXPECT_EQ(board[1][r], 51 - r) << "first cascade, row " << r;
    EXPECT_EQ(board[1][7], CARD_NONE);
}

TEST(InfoWindows, F2WithAGameInProgressOrInHelpDoesNothing)
{
    struct Case {
        const Window *window;
        bool game;
        const char *why;
    };
    const Case cases[] = {
        {&ABOUT, true, "About with a game in progress"},
        {&CREDITS, true, "Credits with a game in progress"},
        {&AUTHOR, true, "About Author with a game in progress"},
        {&HELP, false, "Help, even with no game"},
    };
    for (const Case &c : cases) {
        prepare();
        if (c.game)
            start_game(START_NUMBERED, 9);
        // The 9 x 21 board is copied before the window opens, so any deal F2 made would show as a
        // difference.
        int before[9][21];
        memcpy(before, board, sizeof before);
        open_window(*c.window);
        ASSERT_GT(dialog_window, 0) << c.why;
        ui::key(K_F2);
        EXPECT_GT(dialog_window, 0) << c.why << ": the window stays open";
        EXPECT_EQ(memcmp(before, board, sizeof before), 0) << c.why;
        // F2 must neither queue a game request nor raise any menu request.
        EXPECT_EQ(game_request.pending, 0) << c.why;
        EXPECT_EQ(requests_raised(), 0) << c.why;
        finish();
    }
}

// The label and Restart name the deal on the table: the face-down Credits deal is Alrand's
// whatever the settings say, and a generator chosen in Options meanwhile waits for a new game.
TEST_F(Interface, LabelAndRestartNameTheDealOnTheTable)
{
    // Runs a deal function and returns the whole 9 x 21 board flattened. The lambda adapts
    // deal_alrand's unsigned parameter to the int signature.
    auto board_of = [](void (*deal)(int), int n) {
        std::vector<int> b;
        deal(n);
        b.assign(&board[0][0], &board[0][0] + 9 * 21);
        return b;
    };
    auto on_table = [] { return std::vector<int>(&board[0][0], &board[0][0] + 9 * 21); };
    const auto alrand_10897 = board_of([](int n) { deal_alrand((unsigned)n); }, 10897);
    const auto ms_617 = board_of(deal_ms, 617);

    start_game(START_NUMBERED, 617);
    // F2 over Credits deals only when no game is in progress. It deals Alrand game 10897 as
    // special deal 2, regardless of the MS setting.
    cards_left = 0;   // the game is over: F2 may deal
    open_window(CREDITS);
    ui::key(K_F2);
    ASSERT_EQ(special_deal, 2);
    EXPECT_EQ(game_number, 10897) << "the number last dealt";
    EXPECT_EQ(on_table(), alrand_10897);
    // The y of 581 differs by one row from where open_window left the pointer, so this is a real
    // move and the label gets redrawn.
    move_to(20, 581);
    EXPECT_TRUE(shows_text(screen, label_x(), label_y(), "#AL 10897", ZERO)) << "the label";
    cards_left = 0;
    // Restart (with cards_left forced to 0 again) must redeal Alrand 10897 and keep its label.
    raise_menu_request(MENU_GAME, REQ_RESTART);
    move_to(20, 580);
    EXPECT_EQ(game_number, 10897);
    EXPECT_EQ(on_table(), alrand_10897) << "Restart deals it again";
    EXPECT_TRUE(shows_text(screen, label_x(), label_y(), "#AL 10897", ZERO));
    // Clearing special_deal makes the next part start from an ordinary numbered game.
    special_deal = 0;

    start_game(START_NUMBERED, 617);
    ms_deal = 0;   // Options chose Alrand deals during the game
    alrand_deal = 1;
    cards_left = 0;
    raise_menu_request(MENU_GAME, REQ_RESTART);
    move_to(20, 581);
    // The deal was made with MS, so Restart redeals MS 617 even though the flags now select
    // Alrand. The new setting waits for a new game.
    EXPECT_EQ(on_table(), ms_617) << "Restart keeps the generator of the deal it restarts";
    EXPECT_TRUE(shows_text(screen, label_x(), label_y(), "#MS 617", ZERO));
    // The flags are put back to MS deals after the check.
    ms_deal = 1;
    alrand_deal = 0;
}

} // namespace
