// SPDX-License-Identifier: MIT
// Screen composition: both layouts at both colour classes, the title text, the menu titles,
// the regions it rebuilds, the pointer, and the background picture.
#include "app/main_loop.h"
#include "game/board.h"
#include "gui/menu_model.h"
#include "gui/regions.h"
#include "support/headless.h"
#include "table/board_view.h"
#include "table/hover.h"
#include "table/screen.h"
#include "table/start.h"
#include "table/win.h"
#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

#include <cstdlib>
#include <jpgalleg.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Each field is copied by prepare into the global of the same name, and the brace lists in the
// tests rely on the order depth, fullscreen, status_bar, background, mplayer: {32, 1, 0, 0, 0}
// means 32 bits with fullscreen on and everything else off.
struct Layout {
    int depth;
    int fullscreen, status_bar;
    int background, mplayer;
};

// Resets the headless display at the given depth and sets every layout global before
// compose_screen runs, so each test starts from the same state; special_deal is cleared so no deal
// layout from an earlier test carries over.
void prepare(const Layout &l)
{
    headless_setup(l.depth);
    fullscreen = l.fullscreen;
    status_bar = l.status_bar;
    background = l.background;
    mplayer = l.mplayer;
    special_deal = 0;
    // If getcwd fails, start_dir is emptied rather than left holding whatever it held before.
    if (!getcwd(start_dir, sizeof start_dir))
        start_dir[0] = '\0';
    // The menu titles come from the model built here, after mplayer is set; a test that changes
    // mplayer later calls this again before composing.
    setup_menu_model();
    // A fixed clock gives the status bar the same text on every run, so the probes around the
    // clock box do not depend on the time of day.
    clock_hour = 1;
    clock_minute = 7;
    snprintf(clock_ampm, sizeof clock_ampm, "PM");
    // Pointer out of the way of every probe.
    pointer_x = pointer_prev_x = 400;
    pointer_y = pointer_prev_y = 300;
}

// One expected pixel of back_buffer; what only names it in failure messages.
struct Probe {
    int x, y;
    int colour;
    const char *what;
};

// Reads back_buffer rather than screen, so it checks the composition itself; EXPECT rather than
// ASSERT lets every probe run and report its layout and coordinates.
void check(const std::vector<Probe> &probes, const char *layout)
{
    for (const Probe &p : probes)
        EXPECT_EQ(getpixel(back_buffer, p.x, p.y), p.colour)
            << layout << ": " << p.what << " at " << p.x << "," << p.y;
}

// Equal channels through makecol, so the expected value matches the pixel format of the current
// depth; grey(240 - 21) is grey(219).
int grey(int v) { return makecol(v, v, v); }

// With fullscreen set at 32 bits the title bar is a vertical ramp: rows 3 and 20 must hold 240
// minus 21 and 240 minus 140, and the bottom row 26 must hold 58.
TEST(ComposeScreen, BarsOnHighColour)
{
    prepare({32, 1, 0, 0, 0});
    compose_screen(0);
    const int W = 800, H = 600;
    check(
        {
            {600, 3, grey(240 - 21), "title ramp row 3"},
            {600, 20, grey(240 - 140), "title ramp row 20"},
            {600, 26, grey(58), "title ramp bottom row"},
            {W - 27, 6, col_white, "close box raised edge"},
            {W - 7, 24, 0, "close box dark corner"},
            {W - 26, 7, col_light, "close box inner light"},
            {W - 24, 22, col_face, "close box face"},
            {W - 21, 18, col_black, "cross, first line start"},
            {W - 14, 11, col_black, "cross, first line end"},
            {W - 13, 11, col_black, "cross, second line end"},
            {W - 21, 12, col_black, "cross, other diagonal"},
            {W - 13, 19, col_black, "cross, other diagonal end"},
            {W - 17, 11, col_face, "face between the arms"},
            {W - 1, 300, col_black, "frame right"},
            {W - 2, 300, col_shadow, "frame right inner"},
            {0, 300, col_light, "frame left"},
            {1, 300, col_light, "frame left inner"},
            {400, 0, col_light, "frame top"},
            {400, 1, col_white, "frame top inner"},
            {2, 300, col_shadow, "shadow down the left of the table"},
            {W - 3, 300, col_face, "frame face outline"},
            {400, H - 28, col_white, "status bar raised top"},
            {400, H - 1, 0, "status bar dark bottom"},
            {400, H - 2, col_shadow, "status bar inner shadow"},
            {400, H - 14, col_face, "status bar face"},
            {W - 76, H - 15, col_shadow, "clock box left"},
            {W - 5, H - 15, col_white, "clock box right"},
            {W - 40, H - 5, col_white, "clock box bottom"},
            {W - 81, H - 15, col_white, "groove light"},
            {W - 80, H - 15, col_shadow, "groove shadow"},
            {400, 30, col_face, "menu bar"},
            {400, 45, col_face, "menu bar last row"},
            {400, 46, col_shadow, "menu bar shadow line"},
            {400, 47, col_felt, "table"},
            {400, 400, col_felt, "table"},
            {14, 41, 0, "Game underline start"},
            {24, 41, 0, "Game underline end"},
            {25, 41, col_face, "after Game underline"},
            {63, 41, 0, "Help underline start"},
            {74, 41, 0, "Help underline end"},
            {110, 41, col_face, "no Extra's underline"},
        },
        "bars on, 32 bits");
    // The title bar puts the menu bar at row 27; cascade_top is menu_bar_y plus 133 here (27 + 133
    // = 160) and in the bars-off layout (0 + 133).
    EXPECT_EQ(menu_bar_y, 27);
    EXPECT_EQ(cascade_top, 160);
    // The pointer is in both back_buffer and screen, so the whole 800 x 600 must match.
    EXPECT_TRUE(same_area(screen, 0, 0, back_buffer, 0, 0, W, H)) << "one full copy to the screen";
}

// At 8 bits the title bar is one flat col_title instead of a ramp, and an icon is drawn at its
// left end.
TEST(ComposeScreen, BarsOnEightBitTitleBarHasTheIcon)
{
    prepare({8, 0, 1, 0, 0});
    compose_screen(0);
    check(
        {
            {400, 15, col_title, "flat title bar"},
            {15, 15, col_face, "icon face"},
            {15, 22, col_black, "icon bottom"},
            {24, 15, col_black, "icon right"},
            {15, 21, col_shadow, "icon inner bottom"},
            {23, 15, col_shadow, "icon inner right"},
            {15, 8, col_white, "icon top light"},
            {15, 12, col_white, "icon bar"},
            {15, 9, makecol(0, 0, 255), "icon caption blue"},
            {22, 10, makecol(0, 0, 255), "icon caption blue"},
            {15, 11, col_face, "icon face under the caption"},
            {400, 46, col_shadow, "menu bar shadow line"},
            {400, 30, col_face, "menu bar"},
            {400, 300, col_felt, "table"},
        },
        "bars on, 8 bits");
}

// Runs both depths with fullscreen and status bar off: the menu bar starts at row 0, its shadow
// line is row 19 from x 2, and the felt starts at row 20 and reaches every edge.
TEST(ComposeScreen, BarsOffHasOnlyTheMenuBar)
{
    for (int depth : {8, 32}) {
        prepare({depth, 0, 0, 0, 0});
        compose_screen(0);
        check(
            {
                {400, 0, col_face, "menu bar from row 0"},
                {799, 18, col_face, "menu bar to the right edge"},
                {0, 10, col_face, "menu bar at the left edge"},
                {400, 19, col_shadow, "shadow line"},
                {1, 19, col_felt, "shadow line starts at x 2"},
                {400, 20, col_felt, "table"},
                {799, 300, col_felt, "no frame"},
                {400, 599, col_felt, "no status bar"},
                {760, 585, col_felt, "no clock"},
                {14, 14, 0, "Game underline"},
                {63, 14, 0, "Help underline"},
            },
            depth == 8 ? "bars off, 8 bits" : "bars off, 32 bits");
        EXPECT_EQ(menu_bar_y, 0);
        EXPECT_EQ(cascade_top, 133);
    }
}

// The title is printed twice one pixel apart: its ink is exactly the union of the two copies.
TEST(ComposeScreen, TitleTextTwiceOnePixelApart)
{
    for (int depth : {8, 32}) {
        prepare({depth, 1, 0, 0, 0});
        compose_screen(0);
        // The text starts at x 25 at 8 bits, after the icon, and at x 9 at 32 bits; both copies
        // sit at row 8.
        const int tx = depth == 8 ? 25 : 9;
        FONT *f = dialog_font();
        const int tw = text_length(f, TITLE_TEXT), th = text_height(f);
        Bitmap ink(tw + 2, th);
        // Ink is drawn over the mask colour and only col_white pixels are collected, so the
        // background of this scratch bitmap can never count as ink.
        clear_to_color(ink, col_mask);
        textout_ex(ink, f, TITLE_TEXT, 0, 0, col_white, -1);
        std::set<std::pair<int, int>> expected;
        for (int y = 0; y < th; y++)
            for (int x = 0; x < tw; x++)
                if (getpixel(ink, x, y) == col_white) {
                    // Each ink pixel is expected twice: ink at (3, 2) gives (tx + 3, 10) and (tx +
                    // 4, 10).
                    expected.insert({tx + x, 8 + y});
                    expected.insert({tx + 1 + x, 8 + y});
                }
        // Guards against a font that drew nothing, which would make the set comparison below pass
        // trivially.
        ASSERT_GT(expected.size(), 50u);
        std::set<std::pair<int, int>> found;
        // The search window reaches two columns beyond the text on the left and more on the right,
        // so stray white next to the title is caught; rows stop at 27, where the menu bar begins.
        for (int y = 8; y < 8 + th && y < 27; y++)
            for (int x = tx - 2; x < tx + tw + 3; x++)
                if (getpixel(back_buffer, x, y) == col_white)
                    found.insert({x, y});
        // Expected pixels are cut to rows above 27, because text taller than the title bar is
        // covered by the menu bar.
        std::set<std::pair<int, int>> clipped;
        for (const auto &p : expected)
            if (p.second < 27)
                clipped.insert(p);
        EXPECT_EQ(found, clipped) << "depth " << depth;
    }
}

TEST(ComposeScreen, ExtrasTitleOnlyWhenItsMenuExists)
{
    // mplayer set gives extras_menu 1, which adds the Extras title at x 100, width 54, underlined
    // from 106 to 116.
    prepare({32, 1, 0, 0, 1});
    ASSERT_EQ(extras_menu, 1);
    compose_screen(0);
    EXPECT_EQ(getpixel(back_buffer, 106, 41), 0);
    EXPECT_EQ(getpixel(back_buffer, 116, 41), 0);
    EXPECT_EQ(getpixel(back_buffer, 117, 41), col_face);
    ASSERT_EQ(region_count, 4);
    EXPECT_EQ(regions[2].id, ID_EXTRAS_MENU);
    EXPECT_EQ(regions[2].x, 100);
    EXPECT_EQ(regions[2].w, 54);
}

TEST(ComposeScreen, ZeroRebuildsTitlesAndCloseBox)
{
    // Bars on with mplayer, so the rebuild yields three titles and the close box.
    prepare({32, 1, 0, 0, 1});
    ASSERT_EQ(extras_menu, 1);
    clear_regions();
    // Thirty stray regions, each with a hover entry, must all be discarded by compose_screen(0).
    for (int i = 0; i < 30; i++)
        add_hover_entry(add_region(Region{1, i, 1, 0, 71, 96, 100, 200, 200, 0, 0, 0, 2}));
    // compose_screen(0) resets special_deal 1 to 0; the value 2 is kept, as checked further down.
    special_deal = 1;
    compose_screen(0);
    EXPECT_EQ(special_deal, 0);
    ASSERT_EQ(region_count, 4) << "three titles and the close box";
    // Four regions give five hover entries; only entries 1 to 4 are checked, and they must list
    // the regions 0 to 3 in order.
    ASSERT_EQ(hover_count, 5);
    struct Want {
        int kind, id, x, y, w, h, enabled;
    };
    // The titles sit side by side, each starting where the previous ends: 7 + 50 = 57 and 57 + 43
    // = 100; the close box spans 773 to 792.
    const Want want[] = {{3, 502, 7, 28, 50, 16, 1},
                         {3, 503, 57, 28, 43, 16, 1},
                         {3, 504, 100, 28, 54, 16, 1},
                         {4, 501, 773, 6, 20, 18, 0}};
    for (int i = 0; i < 4; i++) {
        const Region &r = regions[i];
        EXPECT_EQ(r.kind, want[i].kind) << i;
        EXPECT_EQ(r.id, want[i].id) << i;
        EXPECT_EQ(r.code, 61) << i;
        EXPECT_EQ(r.x, want[i].x) << i;
        EXPECT_EQ(r.y, want[i].y) << i;
        EXPECT_EQ(r.w, want[i].w) << i;
        EXPECT_EQ(r.h, want[i].h) << i;
        EXPECT_EQ(r.enabled, want[i].enabled) << i;
        EXPECT_EQ(r.pressed, 0) << i;
        EXPECT_EQ(r.aux, 0) << i;
        EXPECT_EQ(hover_list[i + 1], i) << "titles, then the close box";
    }
    EXPECT_EQ(close_region, 3);

    // Any other argument only redraws.
    add_hover_entry(add_region(Region{1, 7, 1, 0, 71, 96, 100, 200, 200, 0, 0, 0, 2}));
    special_deal = 2;
    compose_screen(1);
    // compose_screen(1) keeps what was added: 4 + 1 regions and 5 + 1 hover entries.
    EXPECT_EQ(region_count, 5);
    EXPECT_EQ(hover_count, 6);
    EXPECT_EQ(special_deal, 2) << "only the test layout 1 is reset";

    // Bars off: two titles at row 1, the close box still there.
    fullscreen = 0;
    mplayer = 0;
    setup_menu_model();
    compose_screen(0);
    ASSERT_EQ(region_count, 3);
    EXPECT_EQ(regions[0].y, 1);
    EXPECT_EQ(regions[2].kind, REGION_SCREEN_CLOSE);
    EXPECT_EQ(close_region, 2);
}

// The pointer is drawn once, at the end: wherever it rests during composition, taking it away
// afterwards leaves exactly the composed screen.
TEST(ComposeScreen, PointerLeavesNoGhost)
{
    prepare({32, 1, 0, 0, 0});
    compose_screen(0);
    Bitmap ref(800, 600);
    // ref is the composed screen with the pointer taken away by putting pointer_under back over
    // the pointer's spot.
    blit(back_buffer, ref, 0, 0, 0, 0, 800, 600);
    blit(pointer_under, ref, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);

    // The spots lie on the close box, the status bar, the clock and the menu bar, so the saved
    // background must hold each of those parts.
    const int spots[][2] = {{780, 10}, {400, 580}, {740, 582}, {20, 30}};
    for (const auto &s : spots) {
        // A stale pointer_under from an earlier screen must not leak in either.
        clear_to_color(pointer_under, makecol(255, 0, 0));
        pointer_x = pointer_prev_x = s[0];
        pointer_y = pointer_prev_y = s[1];
        compose_screen(0);
        Bitmap with(800, 600);
        blit(ref, with, 0, 0, 0, 0, 800, 600);
        // The expected screen is ref with a single masked pointer sprite at the spot.
        masked_blit(pointer_sprite, with, 0, 0, s[0], s[1], pointer_w, pointer_h);
        EXPECT_TRUE(same_area(with, 0, 0, back_buffer, 0, 0, 800, 600)) << s[0] << "," << s[1];
        // Removing the pointer with the saved background must give ref back exactly, which holds
        // only if pointer_under was saved after everything else was drawn.
        blit(pointer_under, back_buffer, 0, 0, s[0], s[1], pointer_w, pointer_h);
        EXPECT_TRUE(same_area(ref, 0, 0, back_buffer, 0, 0, 800, 600)) << s[0] << "," << s[1];
    }
}

class BackgroundPicture : public Headless32 {
protected:
    std::string dir;
    // Each test runs in a fresh temporary directory with a bg subfolder; start_dir points there
    // and it becomes the working directory.
    void SetUp() override
    {
        Headless32::SetUp();
        prepare({32, 0, 0, 1, 0});
        dir = make_temp_dir("bgpic");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(mkdir((dir + "/bg").c_str(), 0755), 0);
        snprintf(start_dir, sizeof start_dir, "%s", dir.c_str());
        enter_dir(dir);
    }
    // Returns to the earlier working directory before deleting the temporary tree.
    void TearDown() override
    {
        restore_cwd();
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // True only when the working directory is still the test directory, so tests can check that
    // loading a picture leaves it where it was.
    bool still_home()
    {
        char cwd[PATH_SIZE];
        return getcwd(cwd, sizeof cwd) && dir == cwd;
    }
};

// Six levels per channel absorb JPEG loss: 220 decoded as 215 passes, 213 fails.
bool near(Rgb a, Rgb b)
{
    return abs(a.r - b.r) <= 6 && abs(a.g - b.g) <= 6 && abs(a.b - b.b) <= 6;
}

TEST_F(BackgroundPicture, TiledFromTheCornerOverBothBitmaps)
{
    // 64 x 48: red left half, blue right half; JPEG keeps flat areas close to exact.
    Bitmap pic(64, 48);
    rectfill(pic, 0, 0, 31, 47, makecol(220, 30, 30));
    rectfill(pic, 32, 0, 63, 47, makecol(30, 30, 220));
    ASSERT_EQ(save_jpg("bg/tiles.jpg", pic, nullptr), 0);
    // The file is written into bg/, while bg names only the file.
    snprintf(bg, sizeof bg, "tiles.jpg");

    compose_screen(0);
    EXPECT_TRUE(still_home());
    const Rgb red{220, 30, 30}, blue{30, 30, 220};
    // Tile indices become pixels as x = 64 t[0] and y = 48 t[1]; {11, 8} is (704, 384), probed at
    // +12 in the red half and +50 in the blue half, showing tiling starts at the corner rather
    // than below the menu bar.
    const int tiles[][2] = {{0, 1}, {3, 5}, {11, 8}, {11, 11}};
    for (const auto &t : tiles) {
        const int x = t[0] * 64, y = t[1] * 48;
        for (BITMAP *b : {back_buffer, table_image}) {
            EXPECT_TRUE(near(pixel_rgb(b, x + 12, y + 24), red)) << pixel_rgb(b, x + 12, y + 24);
            EXPECT_TRUE(near(pixel_rgb(b, x + 50, y + 24), blue)) << pixel_rgb(b, x + 50, y + 24);
        }
    }
    // table_image is tiled under the menu bar as well, while back_buffer shows the menu bar there
    // (col_face at 400, 10).
    EXPECT_TRUE(near(pixel_rgb(table_image, 12, 10), red)) << "under the menu bar too";
    // 780 = 12 × 64 + 12 falls in the red half of tile column 12, which runs from 768 past the
    // 800-pixel edge.
    EXPECT_TRUE(near(pixel_rgb(table_image, 780, 581), red)) << "the last, partial tile";
    EXPECT_EQ(getpixel(back_buffer, 400, 10), col_face);
}

// The decoded picture is kept between compositions; a file changed under the same name must
// still show its new content.
TEST_F(BackgroundPicture, ChangedFileIsReadAgain)
{
    snprintf(bg, sizeof bg, "flat.jpg");
    // The same name is rewritten three times with different colours; each compose_screen(0) must
    // show the new content.
    for (const Rgb c : {Rgb{200, 40, 40}, Rgb{40, 200, 40}, Rgb{40, 40, 200}}) {
        Bitmap pic(40, 40);
        clear_to_color(pic, makecol(c.r, c.g, c.b));
        ASSERT_EQ(save_jpg("bg/flat.jpg", pic, nullptr), 0);
        compose_screen(0);
        EXPECT_TRUE(near(pixel_rgb(table_image, 420, 420), c)) << pixel_rgb(table_image, 420, 420);
        // compose_screen(1) must draw from the kept copy, giving the same colour.
        compose_screen(1);
        EXPECT_TRUE(near(pixel_rgb(table_image, 420, 420), c)) << "again from the kept copy";
    }
}

// A grey JPEG decodes to indices into its own ramp of greys: the table must show the greys,
// not whatever colours those indices have in another palette.
TEST_F(BackgroundPicture, AGreyPictureShowsItsGreys)
{
    snprintf(bg, sizeof bg, "grey.jpg");
    for (const int level : {40, 128, 215}) {
        Bitmap pic(40, 40);
        clear_to_color(pic, makecol(level, level, level));
        // JPG_GREYSCALE writes a one-channel file, the case where decoded indices need the
        // picture's own grey ramp.
        ASSERT_EQ(save_jpg_ex("bg/grey.jpg", pic, nullptr, 90, JPG_GREYSCALE, nullptr), 0);
        compose_screen(0);
        const Rgb grey{level, level, level};
        for (BITMAP *b : {back_buffer, table_image})
            EXPECT_TRUE(near(pixel_rgb(b, 420, 420), grey)) << level << ": " << pixel_rgb(b, 420, 420);
    }
}

// A progressive picture larger than the table: the table holds exactly its top-left 800 x 600
// as a full decode by another program shows it (a level allowed for rounding).
TEST_F(BackgroundPicture, ALargeProgressivePictureShowsItsCornerAsAFullDecodeDoes)
{
    // Builds a progressive 1000 x 700 noisy gradient with ImageMagick convert and crops its
    // top-left 800 x 600 into raw 8-bit RGB as the reference.
    ASSERT_EQ(system("convert -size 1000x700 gradient:'#c03020'-'#2040d0' -attenuate 0.7 "
                     "+noise Uniform -interlace JPEG -sampling-factor 2x2 -quality 85 bg/photo.jpg "
                     "&& convert bg/photo.jpg -crop 800x600+0+0 +repage -depth 8 rgb:corner.rgb"),
              0);
    FILE *f = fopen("corner.rgb", "rb");
    ASSERT_NE(f, nullptr);
    std::string ref(800 * 600 * 3, '\0');
    const size_t got = fread(&ref[0], 1, ref.size(), f);
    fclose(f);
    ASSERT_EQ(got, ref.size());
    snprintf(bg, sizeof bg, "photo.jpg");
    compose_screen(0);
    // Counts pixels where any channel differs from the reference by more than one level.
    int off = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            const Rgb c = pixel_rgb(table_image, x, y);
            // The raw file is row-major at 3 bytes per pixel: (2, 1) starts at byte (1 × 800 + 2)
            // × 3 = 2406.
            const unsigned char *r = (const unsigned char *)&ref[((size_t)y * 800 + x) * 3];
            off += abs(c.r - r[0]) > 1 || abs(c.g - r[1]) > 1 || abs(c.b - r[2]) > 1;
        }
    EXPECT_EQ(off, 0) << "pixels of the table that differ from the reference";
}

TEST_F(BackgroundPicture, MissingOrUnreadableGivesFelt)
{
    FILE *f = fopen("bg/broken.jpg", "wb");
    ASSERT_NE(f, nullptr);
    fputs("this is not a JPEG picture at all", f);
    fclose(f);
    for (const char *name : {"broken.jpg", "missing.jpg", ""}) {
        // table_image is filled with an odd colour first, so felt must be written anew rather than
        // left from a previous picture.
        clear_to_color(table_image, makecol(1, 2, 3));
        snprintf(bg, sizeof bg, "%s", name);
        compose_screen(0);
        EXPECT_EQ(getpixel(back_buffer, 400, 300), col_felt) << name;
        EXPECT_EQ(getpixel(table_image, 400, 300), col_felt) << name;
        EXPECT_TRUE(still_home()) << name;
    }
    // Without a bg folder at all.
    ASSERT_EQ(system(("rm -rf '" + dir + "/bg'").c_str()), 0);
    snprintf(bg, sizeof bg, "tiles.jpg");
    compose_screen(0);
    EXPECT_EQ(getpixel(table_image, 400, 300), col_felt);
    EXPECT_TRUE(still_home());
}

}   // namespace
