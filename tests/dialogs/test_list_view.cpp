// SPDX-License-Identifier: MIT
// List views in the browser's music layout (24 rows, 289 x 388 boxes, tracks 352 high): the
// list box's look and regions, the row regions, thumb size and place, one row per arrow press,
// the thumb drag with its clamping, highlights, names cut for the rows, and what reaches the
// screen.
#include "browser_fixture.h"

#include <memory>

using namespace bt;

namespace {

// The file box's right edge, top and bottom, window coordinates.
constexpr int FILE_R = 302 + 289, BOX_Y = 75, BOX_B = 75 + 388;
constexpr int TRACK = 352;                                        // 388 - 36

class ListView : public Browser {
protected:
    std::string dir;
    void open_with_files(int n, const char *prefix = "song")
    {
        dir = folder("lists");
        add_files(dir, prefix, n, ".mp3");
        open_music(dir);
        ASSERT_EQ(browser_open, 1);
        ASSERT_EQ(file_count, n);
    }
    int arrow(int id) { return region_with_id(REGION_SCROLL_ARROW, id); }
    void click_arrow(int id) { click_region(arrow(id)); }
};

TEST_F(ListView, ListBoxLookAndRegions)
{
    open_with_files(3);
    BITMAP *im = dialog_image;
    const int R = FILE_R, B = BOX_B, y = BOX_Y, x = 302;
    struct Probe {
        int x, y, colour;
        const char *what;
    };
    const Probe probes[] = {
        {x, B, col_white, "well, outer bottom"},     {R, y, col_white, "well, outer right"},
        {x + 1, B - 1, col_light, "inner bottom"},   {R - 1, y + 1, col_light, "inner right"},
        {x, y, col_black, "outer top-left"},         {x, B - 1, col_black, "outer left"},
        {x + 1, y + 1, col_shadow, "inner top-left"}, {R - 2, y + 1, col_shadow, "inner top"},
        {x + 100, B - 2, col_white, "inside"},
        {R - 16, 200, col_face, "track dot, even row"}, {R - 15, 200, col_white, "between dots"},
        {R - 17, 201, col_face, "track dot, odd row"},  {R - 16, 201, col_white, "shifted"},
        {R - 10, y + 7, col_black, "up arrow tip"},   {R - 14, y + 11, col_black, "up arrow base"},
        {R - 6, y + 11, col_black, "up arrow base"},
        {R - 15, y + 11, col_face, "beside the arrow"},
        {R - 10, B - 7, col_black, "down arrow tip"},
        {R - 14, B - 11, col_black, "down arrow base"},
        {R - 17, y + 2, col_light, "arrow button's raised edge"},
        {R - 2, y + 17, 0, "arrow button's dark edge"},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(getpixel(im, p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;

    // Regions: the folder box's three, the file box's three, in that order.
    const int up = arrow(FILE_UP_ARROW), down = arrow(FILE_DOWN_ARROW);
    ASSERT_GT(up, 0);
    EXPECT_EQ(down, up + 1);
    EXPECT_EQ(file_thumb, up + 2);
    EXPECT_EQ(arrow(FOLDER_DOWN_ARROW), arrow(FOLDER_UP_ARROW) + 1);
    EXPECT_EQ(folder_thumb, arrow(FOLDER_UP_ARROW) + 2);
    EXPECT_EQ(arrow(FOLDER_UP_ARROW) + 3, up) << "the folder box is made first";
    struct Want {
        int r, x, y, w, h;
    };
    const Want wants[] = {
        {up, WX + R - 17, WY + y + 2, 15, 15},
        {down, WX + R - 17, WY + B - 17, 15, 15},
        {arrow(FOLDER_UP_ARROW), WX + 297 - 17, WY + y + 2, 15, 15},
    };
    for (const Want &w : wants) {
        EXPECT_EQ(regions[w.r].x, w.x);
        EXPECT_EQ(regions[w.r].y, w.y);
        EXPECT_EQ(regions[w.r].w, w.w);
        EXPECT_EQ(regions[w.r].h, w.h);
    }
    EXPECT_EQ(regions[file_thumb].kind, REGION_THUMB);
    EXPECT_EQ(regions[file_thumb].x, WX + R - 17);
    EXPECT_EQ(file_track_top, WY + y + 18);
    EXPECT_EQ(file_track_bottom, WY + B - 18);
    EXPECT_EQ(folder_track_bottom - folder_track_top, TRACK);

    // Rows: folder rows, then file rows, 250 x 17, 16 apart.
    EXPECT_EQ(file_row0, folder_row0 + 24);
    EXPECT_EQ(file_row0 + 24, region_count);
    for (int k : {0, 1, 23}) {
        const Region &f = regions[folder_row0 + k], &g = regions[file_row0 + k];
        EXPECT_EQ(f.kind, REGION_FOLDER_ROW);
        EXPECT_EQ(g.kind, REGION_FILE_ROW);
        EXPECT_EQ(f.x, WX + 10);
        EXPECT_EQ(g.x, WX + 304);
        EXPECT_EQ(g.y, WY + 77 + 16 * k);
        EXPECT_EQ(g.w, 250);
        EXPECT_EQ(g.h, 17);
    }
}

TEST_F(ListView, TenEntriesInTwentyFourRows)
{
    open_with_files(10);
    EXPECT_EQ(regions[file_thumb].w, 0) << "no thumb";
    EXPECT_EQ(regions[file_thumb].h, 0);
    const std::unique_ptr<Bitmap> before = ui::clean_screen();
    click_arrow(FILE_DOWN_ARROW);
    click_arrow(FILE_UP_ARROW);
    EXPECT_EQ(file_top, 0) << "arrows do nothing";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, file_list[0].name, col_black, col_white));
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 9, file_list[9].name, col_black, col_white));
    for (int k = 10; k < 24; k++)
        EXPECT_TRUE(row_shows(FILE_ROWS_X, k, "", col_black, col_white)) << "row " << k + 1;
    // A press on a blank row highlights nothing.
    click_file_row(12);
    EXPECT_EQ(regions[file_row0 + 12].pressed, 0);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 12, "", col_black, col_white));
}

TEST_F(ListView, ThumbSizeAndPlaceFollowTheList)
{
    open_with_files(100);
    const Region &t = regions[file_thumb];
    EXPECT_EQ(file_track_bottom - file_track_top, TRACK);
    EXPECT_EQ(t.h, 79) << "(352 x 382) / 1700";
    EXPECT_EQ(t.w, 15);
    EXPECT_EQ(t.y, file_track_top);

    click_arrow(FILE_DOWN_ARROW);
    EXPECT_EQ(file_top, 1);
    EXPECT_EQ(t.y, file_track_top + 3) << "(273 x 1 x 17) / 1301";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, file_list[1].name, col_black, col_white));

    for (int i = 0; i < 80; i++)
        click_arrow(FILE_DOWN_ARROW);
    EXPECT_EQ(file_top, 76) << "stops with the last entry in the last row";
    EXPECT_EQ(t.y, file_track_bottom - 79) << "exactly at the track's bottom";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 23, file_list[99].name, col_black, col_white));
    // The thumb is drawn where it stands: its face, and the dotted track above it.
    const int tx = t.x - WX, ty = t.y - WY;
    EXPECT_EQ(getpixel(dialog_image, tx + 7, ty + 40), col_face);
    EXPECT_EQ(getpixel(dialog_image, tx, ty), col_light) << "the thumb's raised edge";
    EXPECT_EQ(getpixel(dialog_image, tx + 15, ty + 79), 0) << "and its dark one";
    EXPECT_NE(getpixel(dialog_image, tx + 7, ty - 20) == col_face,
              getpixel(dialog_image, tx + 8, ty - 20) == col_face)
        << "dots above";

    click_arrow(FILE_UP_ARROW);
    EXPECT_EQ(file_top, 75);
    EXPECT_EQ(t.y, file_track_top + 267) << "(273 x 75 x 17) / 1301";
}

TEST_F(ListView, ArrowScrollsOneRowPerPressWithoutRepeat)
{
    open_with_files(40);
    const int down = arrow(FILE_DOWN_ARROW);
    press(ui::mid_x(down), ui::mid_y(down));
    for (int i = 0; i < 20; i++)
        pass(ui::mid_x(down), ui::mid_y(down), 1);   // held a long time
    EXPECT_EQ(file_top, 1);
    release(ui::mid_x(down), ui::mid_y(down));
    click_region(down);
    EXPECT_EQ(file_top, 2);
    EXPECT_EQ(folder_top, 0) << "the other list stays";
}

TEST_F(ListView, ArrowPressedAndReleasedElsewhereLooksRaisedAgain)
{
    open_with_files(40);
    const int up = arrow(FILE_UP_ARROW);
    const Region a = regions[up];
    pass(50, 300, 0);   // the pointer away from the arrow for the pictures
    Bitmap raised(16, 16);
    blit(screen, raised.b, a.x, a.y, 0, 0, 16, 16);
    press(a.x + 7, a.y + 7);
    EXPECT_EQ(regions[up].pressed, 1);
    pass(50, 300, 1);
    EXPECT_FALSE(same_area(screen, a.x, a.y, raised.b, 0, 0, 16, 16)) << "pressed look";
    release(50, 300);
    EXPECT_EQ(regions[up].pressed, 0);
    EXPECT_TRUE(same_area(screen, a.x, a.y, raised.b, 0, 0, 16, 16));
    EXPECT_TRUE(ui::screen_shows_back_buffer());
}

// The arrow keeps its pressed look for as long as it is held, also when its press scrolled the
// list and the rows and scroll column were put on the screen again.
TEST_F(ListView, AnArrowThatScrollsLooksPressedUntilReleased)
{
    open_with_files(40);
    // Each arrow's pressed look where its press cannot scroll (up at the top, down at the end).
    auto held_look = [&](int r) {
        const Region a = regions[r];
        press(a.x + 7, a.y + 7);
        pass(50, 300, 1);   // held, the pointer away from the arrow
        auto shot = std::make_unique<Bitmap>(16, 16);
        blit(screen, shot->b, a.x, a.y, 0, 0, 16, 16);
        release(50, 300);
        return shot;
    };
    const int up = arrow(FILE_UP_ARROW), down = arrow(FILE_DOWN_ARROW);
    const auto up_held = held_look(up);
    for (int i = 0; i < 16; i++)
        click_arrow(FILE_DOWN_ARROW);
    ASSERT_EQ(file_top, 16) << "the last entry in the last row";
    const auto down_held = held_look(down);
    click_arrow(FILE_UP_ARROW);

    struct Case {
        int r;
        const Bitmap &look;
        int top_after;
        const char *why;
    };
    const Case cases[] = {{down, *down_held, 16, "down"}, {up, *up_held, 15, "up"}};
    for (const Case &c : cases) {
        const Region a = regions[c.r];
        pass(50, 300, 0);
        Bitmap raised(16, 16);
        blit(screen, raised.b, a.x, a.y, 0, 0, 16, 16);
        press(a.x + 7, a.y + 7);
        EXPECT_EQ(file_top, c.top_after) << c.why << ": the press scrolled";
        pass(50, 300, 1);
        EXPECT_TRUE(same_area(screen, a.x, a.y, c.look.b, 0, 0, 16, 16)) << c.why;
        EXPECT_TRUE(ui::screen_shows_back_buffer()) << c.why;
        release(50, 300);
        EXPECT_TRUE(same_area(screen, a.x, a.y, raised.b, 0, 0, 16, 16)) << c.why;
    }
}

TEST_F(ListView, ThumbDragMovesTheRowsAndClamps)
{
    open_with_files(100);
    const Region &t = regions[file_thumb];
    const int x = t.x + 7, y0 = t.y + 10;
    press(x, y0);
    EXPECT_EQ(t.pressed, 1);
    pass(x, y0 + 100, 1);
    EXPECT_EQ(t.y, file_track_top + 100);
    EXPECT_EQ(file_top, 28) << "((100 x 1301) / 273) / 17";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, file_list[28].name, col_black, col_white));
    pass(x + 200, y0 + 100, 1);
    EXPECT_EQ(t.y, file_track_top + 100) << "sideways movement is ignored";

    pass(x, 590, 1);
    EXPECT_EQ(t.y, file_track_bottom - 79) << "not past the bottom";
    EXPECT_EQ(file_top, 76) << "the last entry in the last row";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 23, file_list[99].name, col_black, col_white));

    pass(x, 5, 1);
    EXPECT_EQ(t.y, file_track_top) << "not above the top";
    EXPECT_EQ(file_top, 0);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, file_list[0].name, col_black, col_white));

    pass(x, 55, 1);   // still above the track: the thumb follows the movement all the same
    EXPECT_EQ(t.y, file_track_top + 50);
    release(x, 55);
    EXPECT_EQ(t.pressed, 0);
    pass(x, 200, 0);
    EXPECT_EQ(t.y, file_track_top + 50) << "released: no more dragging";
    EXPECT_TRUE(ui::screen_shows_back_buffer());
}

TEST_F(ListView, OnlyTheRowsAndTheScrollColumnReachTheScreen)
{
    open_with_files(100);
    const int down = arrow(FILE_DOWN_ARROW);
    const Region a = regions[down], t0 = regions[file_thumb];
    constexpr int SENTINEL = 7;
    struct Area {
        int x, y, w, h;
        bool inside(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    };
    const Area column{t0.x, file_track_top, 16, TRACK + 1};
    const Area rows{WX + 304, WY + 77, 251 + 36, 16 * 24 + 1};
    const Area arrow_area{a.x, a.y, 16, 16};
    auto pointer_at = [](int x, int y) { return Area{x, y, pointer_w, pointer_h}; };
    auto outside_changed = [&](std::vector<Area> allowed) {
        int n = 0;
        for (int y = 0; y < screen->h; y++)
            for (int x = 0; x < screen->w; x++) {
                if (getpixel(screen, x, y) == SENTINEL)
                    continue;
                bool ok = false;
                for (const Area &r : allowed)
                    ok = ok || r.inside(x, y);
                n += !ok;
            }
        return n;
    };
    pass(a.x + 7, a.y + 7, 0);
    clear_to_color(screen, SENTINEL);
    pass(a.x + 7, a.y + 7, 1);
    EXPECT_EQ(file_top, 1);
    EXPECT_EQ(outside_changed({column, rows, arrow_area}), 0) << "an arrow press";
    release(a.x + 7, a.y + 7);

    const Region &t = regions[file_thumb];
    press(t.x + 7, t.y + 5);
    clear_to_color(screen, SENTINEL);
    const int old_y = t.y;
    pass(t.x + 7, t.y + 5 + 30, 1);
    ASSERT_EQ(t.y, old_y + 30);
    const Area strip{t.x, old_y, 16, 30 + 79 + 1};
    const Area just_rows{WX + 304, WY + 77, 251, 16 * 24 + 1};
    EXPECT_EQ(outside_changed({strip, just_rows, pointer_at(t.x + 7, old_y + 5),
                               pointer_at(t.x + 7, old_y + 35)}),
              0)
        << "a drag step (and the pointer following the mouse)";
    release(t.x + 7, t.y + 5);
}

TEST_F(ListView, HighlightsOnAndOff)
{
    open_with_files(30);
    click_file_row(2);
    EXPECT_EQ(file_list[2].selected, 1);
    EXPECT_EQ(regions[file_row0 + 2].pressed, 1);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 2, file_list[2].name, col_white, col_title));
    pass(50, 300, 0);   // the pointer off the row
    EXPECT_TRUE(same_area(screen, WX + 304, WY + 77 + 32, dialog_image, 304, 77 + 32, 251, 17))
        << "on the screen";
    click_file_row(5);   // music mode: several files may be chosen
    EXPECT_EQ(file_list[2].selected, 1);
    EXPECT_EQ(file_list[5].selected, 1);
    click_file_row(2);
    EXPECT_EQ(file_list[2].selected, 0);
    EXPECT_EQ(regions[file_row0 + 2].pressed, 0);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 2, file_list[2].name, col_black, col_white));

    // An entry out of view changes its flag only; it shows highlighted once scrolled in.
    Bitmap rows_before(251, 16 * 24 + 1);
    blit(dialog_image, rows_before.b, 304, 77, 0, 0, 251, 16 * 24 + 1);
    set_file_highlight(27, true);
    EXPECT_EQ(file_list[27].selected, 1);
    EXPECT_TRUE(same_area(dialog_image, 304, 77, rows_before.b, 0, 0, 251, 16 * 24 + 1));
    for (int i = 0; i < 6; i++)
        click_arrow(FILE_DOWN_ARROW);
    EXPECT_EQ(file_top, 6);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 21, file_list[27].name, col_white, col_title));
    EXPECT_EQ(regions[file_row0 + 21].pressed, 1);
}

TEST_F(ListView, LongNamesShowTheirFirst34Characters)
{
    dir = folder("names");
    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ.mp3";   // 40 characters
    ASSERT_EQ(forty.size(), 40u);
    touch(dir + "/" + forty);
    open_music(dir);
    ASSERT_EQ(file_count, 1);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, forty.substr(0, 34).c_str(), col_black, col_white));
}

// Wide letters measure more than a row has room for long before 34 characters: a name keeps
// what fits in its row, and nothing of it stays behind beside the row when the list changes.
TEST_F(ListView, WideNamesAreCutToTheirRow)
{
    dir = folder("wide");
    const std::string folder_name(40, 'M'), file_name = std::string(36, 'W') + ".mp3";
    fs::create_directory(dir + "/" + folder_name);
    touch(dir + "/" + folder_name + "/a.mp3");
    touch(dir + "/" + file_name);
    open_music(dir);
    ASSERT_EQ(folder_count, 1);
    ASSERT_EQ(file_count, 1);
    // The name's room: from row x + 2 to the row fill's last column, row x + 250.
    auto fitting = [](char c) {
        const char one[] = {c, '\0'};
        return std::string(248 / text_length(list_font(), one), c);
    };
    ASSERT_LT(fitting('M').size(), 34u) << "the width cuts before the character count";
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 0, fitting('M').c_str(), col_black, col_white));
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, fitting('W').c_str(), col_black, col_white));
    click_folder_row(0);
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 0, fitting('M').c_str(), col_white, col_title))
        << "highlighted";

    click_folder_row(0);   // into the folder: short names, the old ones gone without a trace
    ASSERT_EQ(file_count, 1);
    for (int list_x : {FOLDER_ROWS_X, FILE_ROWS_X}) {
        // Between the rows' right edge and the scroll column the box stays its white.
        const int x = list_x + LIST_ROW_W + 1, w = 280 - FOLDER_ROWS_X - LIST_ROW_W - 1;
        EXPECT_EQ(ui::count_colour(dialog_image, x, LIST_ROWS_Y, w, 16 * 24, col_white),
                  w * 16 * 24)
            << list_x;
    }
}

// Browser rows of ASCII names, plain and highlighted, pixel for pixel as they were drawn before
// names could show other letters.
TEST_F(ListView, AsciiRowsKeepTheirPixels)
{
    open_with_files(6);
    const char *names[] = {
        "01 - Intro (Live at the Hall).mp3", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.mp3",
        "abcdefghijklmnopqrstuvwxyz.mp3",    "0123456789 !\"#$%&'()*+,-.:;<=>?@",
        "[\\]^_`{|}~ Track.mp3",               "Don't Stop Me Now - 3:59.mp3",
    };
    for (int i = 0; i < 6; i++)
        snprintf(file_list[i].name, sizeof file_list[i].name, "%s", names[i]);
    set_file_highlight(1, true);
    set_file_highlight(4, true);
    draw_file_rows(0, PAINT_ROWS_ONLY);
    EXPECT_TRUE(matches_picture(dialog_image, FILE_ROWS_X, LIST_ROWS_Y, LIST_ROW_W + 1,
                                6 * LIST_ROW_STEP + 1, "browser_ascii_rows.pcx"));
}

// A row shows its name's first 34 characters in letters the list font has (the rest of the
// rules: tests/gui/test_text_fit.cpp).
TEST_F(ListView, RowTextIsDrawableAndCut)
{
    struct Case {
        const char *name, *shown, *why;
    };
    const Case cases[] = {
        {"song.mp3", "song.mp3", "plain"},
        {"my song (live).mp3", "my song (live).mp3", "spaces and brackets"},
        {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ.mp3", "abcdefghijklmnopqrstuvwxyzABCDEFGH", "34"},
        {"caf\xc3\xa9.mp3", "caf\xc3\xa9.mp3", "a UTF-8 letter is itself"},
        {"\xe2\x99\xab.mp3", "?.mp3", "three bytes the font lacks, one character"},
        {"\xff\xfe.mp3", "??.mp3", "stray bytes"},
        {"tab\there", "tab?here", "control character"},
        {"\xc3", "?", "a sequence cut short"},
        {"", "", "empty"},
    };
    for (const Case &c : cases) {
        char out[LIST_NAME_SIZE];
        row_text(c.name, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.why;
    }
    char out[LIST_NAME_SIZE];
    std::string many;
    for (int i = 0; i < 40; i++)
        many += "\xc3\xa9";
    row_text(many.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), many.substr(0, 68)) << "34 characters of two bytes";
    char tiny[4];
    row_text("abcdefgh", tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "abc") << "the buffer's size bounds it";
}

// A wide accented name keeps the whole letters that fit its row.
TEST_F(ListView, WideAccentedNamesAreCutBetweenLetters)
{
    dir = folder("accents");
    std::string name;
    for (int i = 0; i < 30; i++)
        name += "\xc5\xb4";   // Ŵ
    touch(dir + "/" + name + ".mp3");
    open_music(dir);
    ASSERT_EQ(file_count, 1);
    const int fits = 248 / text_length(list_font(), "\xc5\xb4");
    ASSERT_LT(fits, 30);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, name.substr(0, 2 * fits).c_str(), col_black, col_white));
}

} // namespace
