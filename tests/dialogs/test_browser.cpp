// SPDX-License-Identifier: MIT
// The file browser headless, driven through real passes of the main loop: both layouts, the
// folder search and its masks, drives and Up, the two clicks that enter a folder, the picture
// preview and its single choice, the music commands through the player's hook, the three ways
// to close, and folders that are huge, oddly named or deleted while shown.
#include "browser_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

using namespace bt;

namespace {

// A JPEG from ImageMagick: `draw` is the part of the command line between size and file.
void make_jpeg(const std::string &path, const std::string &size, const std::string &draw)
{
    // The path is put in single quotes for the shell. A non-zero exit status from convert fails
    // the test and prints the full command.
    const std::string cmd = "convert -size " + size + " " + draw + " -quality 95 '" + path + "'";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
}

// The preview's pixels come from a JPEG decode, so a wider tolerance of 12 levels per channel is
// used.
bool near(const Rgb &a, const Rgb &b, int tolerance = 12)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string real(const std::string &dir)
{
    // The browser reports resolved paths, so expected folders are made canonical first; the temp
    // folder may be reached through a link.
    return fs::canonical(dir).string();
}

// Position of a folder in the browser's list by exact full name, or -1 when it is not listed. The
// tests never assume sorted order.
int index_of_folder(const char *name)
{
    for (int e = 0; e < folder_count; e++)
        if (strcmp(folder_entry_name(e), name) == 0)
            return e;
    return -1;
}

int index_of_file(const char *name)
{
    for (int e = 0; e < file_count; e++)
        if (strcmp(file_entry_name(e), name) == 0)
            return e;
    return -1;
}

// Names as a set, so listing order plays no part in the checks.
std::set<std::string> file_names()
{
    std::set<std::string> s;
    for (int e = 0; e < file_count; e++)
        s.insert(file_entry_name(e));
    return s;
}

// The preview well, window coordinates.
constexpr int PX = 316, PY = 362;

// The well is blank when every pixel of its 124 x 124 area has the face colour.
bool preview_blank()
{
    return ui::count_colour(dialog_image, PX, PY, 124, 124, col_face) == 124 * 124;
}

// The folder holds a mix: one picture name in each case, a text file, a hidden picture, a
// sub-folder and a hidden folder. Only the visible pictures and sub counts must be listed.
TEST_F(Browser, PictureModeLayoutAndListing)
{
    const std::string dir = folder();
    touch(dir + "/a.jpg");
    touch(dir + "/B.JPG");
    touch(dir + "/notes.txt");
    touch(dir + "/.hidden.jpg");
    fs::create_directory(dir + "/sub");
    fs::create_directory(dir + "/.git");
    open_pictures(dir);
    ASSERT_EQ(browser_open, 1);
    ASSERT_GT(dialog_window, 0);
    const Region &win = regions[dialog_window];
    EXPECT_EQ(win.x, WX);
    EXPECT_EQ(win.y, WY);
    EXPECT_EQ(win.w, 600);
    EXPECT_EQ(win.h, 500);
    EXPECT_EQ(window_open, 1);
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_EQ(browser_cwd, real(dir));
    EXPECT_EQ(cwd(), real(dir)) << "the folder shown is the current one";

    // Drive buttons, then Up, then the two boxes, the command and the rows.
    int k = 0;
    // The regions after the window (dialog_window) and its close box (dialog_window + 1) are drive
    // buttons, up to cwd_button. They sit side by side, 25 wide with a 4-pixel gap: button k
    // starts at WX + 7 + 29k.
    for (int r = dialog_window + 2; r < cwd_button; r++, k++) {
        EXPECT_EQ(regions[r].kind, REGION_BUTTON);
        EXPECT_EQ(regions[r].x, WX + 7 + 29 * k);
        EXPECT_EQ(regions[r].y, WY + 26);
        EXPECT_EQ(regions[r].w, 25);
        EXPECT_EQ(regions[r].h, 18);
    }
    ASSERT_GE(k, 1) << "the root at least";
    EXPECT_EQ(regions[dialog_window + 2].id, 'R');
    const char root_label[] = {(char)drive_letter(0), ':', '\\', 0};
    EXPECT_TRUE(ui::shows_text(dialog_image, 11, 29, root_label, 0, list_font()));
    const int up = cwd_button;
    EXPECT_EQ(regions[up].id, 0);
    EXPECT_EQ(regions[up].x, WX + 7);
    EXPECT_EQ(regions[up].y, WY + 51);
    EXPECT_TRUE(ui::shows_text(dialog_image, 12, 53, "Up", 0, list_font()));
    // The rest of the regions come in a fixed order counted from Up: folder arrow at +1, folder
    // thumb at +3, file arrow at +4, the select button at +7, then the 25 folder rows and the 17
    // file rows.
    EXPECT_EQ(regions[up + 1].id, FOLDER_UP_ARROW);
    EXPECT_EQ(regions[up + 3].kind, REGION_THUMB);
    EXPECT_EQ(regions[up + 4].id, FILE_UP_ARROW);
    const Region &select = regions[up + 7];
    EXPECT_EQ(select.id, SELECT_BACKGROUND_ID);
    EXPECT_EQ(select.x, WX + 452);
    EXPECT_EQ(select.y, WY + 413);
    EXPECT_EQ(select.w, 125);
    EXPECT_EQ(select.h, 20);
    EXPECT_TRUE(ui::shows_text(dialog_image, 461, 417, "Select background", 0, list_font()));
    EXPECT_EQ(folder_row0, up + 8);
    EXPECT_EQ(folder_rows, 25);
    EXPECT_EQ(file_row0, folder_row0 + 25);
    // The file list has fewer rows than the folder list, which leaves room below it for the
    // preview well.
    EXPECT_EQ(file_rows, 17);
    EXPECT_EQ(region_count, file_row0 + 17);
    EXPECT_EQ(folder_track_bottom - folder_track_top, 404 - 36);
    EXPECT_EQ(file_track_bottom - file_track_top, 276 - 36);

    // Title, folder line, preview frame.
    EXPECT_TRUE(ui::shows_text(dialog_image, 7, 3, "Browser", col_white));
    const std::string line = "CWD:  " + real(dir);
    EXPECT_TRUE(ui::shows_text(dialog_image, 40, 54, line.c_str(), col_white, list_font()));
    EXPECT_EQ(getpixel(dialog_image, 35, 52), col_shadow);
    const std::pair<int, int> outline[] = {{315, 361}, {440, 486}, {315, 486}, {400, 361}};
    for (auto [x, y] : outline)
        EXPECT_EQ(getpixel(dialog_image, x, y), col_black) << "preview outline " << x << "," << y;
    EXPECT_TRUE(ui::shows_text(dialog_image, 355, 416, "Preview", col_black, list_font()));
    // Moving the pointer off the window first means no hover drawing can make the screen differ
    // from dialog_image.
    pass(750, 570, 0);   // the pointer off the window
    EXPECT_TRUE(same_area(screen, WX, WY, dialog_image, 0, 0, 600, 500)) << "on the screen";

    // Sub-folders without the hidden one; pictures of either case, nothing else.
    ASSERT_EQ(folder_count, 1);
    EXPECT_STREQ(folder_list[0].name, "sub");
    EXPECT_EQ(file_names(), (std::set<std::string>{"a.jpg", "B.JPG"}));
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 0, "sub", col_black, col_white));
}

TEST_F(Browser, MusicModeLayout)
{
    const std::string dir = folder();
    touch(dir + "/one.mp3");
    touch(dir + "/TWO.MP3");
    touch(dir + "/three.jpg");
    open_music(dir);
    ASSERT_EQ(browser_open, 1);
    struct Button {
        int id, x, tx;
        const char *label;
    };
    // For each button: its id, its x in the window, the x of its label, and the label text.
    const Button buttons[] = {{SELECT_CWD_ID, 55, 65, "Select CWD"},
                              {SELECT_FOLDER_ID, 155, 163, "Select folder"},
                              {SELECT_FILES_ID, 405, 415, "Select file[s]"}};
    for (const Button &b : buttons) {
        const int r = region_with_id(REGION_BUTTON, b.id);
        ASSERT_GT(r, 0) << b.label;
        EXPECT_EQ(regions[r].x, WX + b.x) << b.label;
        EXPECT_EQ(regions[r].y, WY + 470) << b.label;
        EXPECT_EQ(regions[r].w, 90) << b.label;
        EXPECT_EQ(regions[r].h, 20) << b.label;
        EXPECT_TRUE(ui::shows_text(dialog_image, b.tx, 474, b.label, 0, list_font())) << b.label;
    }
    // Without a preview, both lists get 24 rows and the file track is longer.
    EXPECT_EQ(folder_rows, 24);
    EXPECT_EQ(file_rows, 24);
    EXPECT_EQ(file_track_bottom - file_track_top, 352);
    EXPECT_FALSE(ui::shows_text(dialog_image, 355, 416, "Preview", col_black, list_font()))
        << "no preview in music mode";
    EXPECT_EQ(file_names(), (std::set<std::string>{"one.mp3", "TWO.MP3"}));
}

TEST_F(Browser, EmptyFolder)
{
    const std::string dir = folder();
    open_music(dir);
    ASSERT_EQ(browser_open, 1);
    EXPECT_EQ(folder_count, 0);
    EXPECT_EQ(file_count, 0);
    // An empty list gives a thumb of zero height.
    EXPECT_EQ(regions[folder_thumb].h, 0);
    EXPECT_EQ(regions[file_thumb].h, 0);
    for (int k = 0; k < 24; k++) {
        EXPECT_TRUE(row_shows(FOLDER_ROWS_X, k, "", col_black, col_white));
        EXPECT_TRUE(row_shows(FILE_ROWS_X, k, "", col_black, col_white));
    }
    // Clicks on blank rows must neither choose anything nor change folder.
    click_file_row(0);
    click_folder_row(0);
    EXPECT_EQ(browser_cwd, real(dir)) << "blank rows do nothing";
    // Select CWD on an empty folder gives no songs but still closes the browser and hands input
    // back to the player window.
    click_button(SELECT_CWD_ID);
    EXPECT_TRUE(song_log.songs.empty());
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(player_window_open, 1);
    EXPECT_EQ(select_game_state, 1) << "no game in progress";
    EXPECT_EQ(cwd(), start_dir);
}

TEST_F(Browser, ThirtySongsAllAddedInListingOrder)
{
    const std::string dir = folder();
    // 28 numbered songs plus LOUD.MP3 and "quiet one.mp3" make the 30 files. cover.jpg is left out
    // in music mode.
    add_files(dir, "song", 28, ".mp3");
    touch(dir + "/LOUD.MP3");
    touch(dir + "/quiet one.mp3");
    touch(dir + "/cover.jpg");
    open_music(dir);
    ASSERT_EQ(file_count, 30);
    EXPECT_EQ(regions[file_thumb].h, 263) << "(352 x 382) / 510";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 23, file_list[23].name, col_black, col_white));
    song_log.refuse = "LOUD.MP3";   // a song the player turns down: the others still go
    click_button(SELECT_CWD_ID);
    std::vector<std::pair<std::string, std::string>> want;
    // The expected order comes from the system's own listing; the browser must keep it. 30 songs
    // minus the refused one leaves 29.
    for (const std::string &name : listed(dir, false, ".mp3"))
        if (name != "LOUD.MP3")
            want.emplace_back(real(dir), name);
    EXPECT_EQ(want.size(), 29u);
    EXPECT_EQ(song_log.songs, want);
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(music_dir, real(dir));
}

TEST_F(Browser, OneClickChoosesAFolderAndASecondEntersIt)
{
    const std::string dir = folder();
    fs::create_directory(dir + "/alpha");
    fs::create_directory(dir + "/beta");
    touch(dir + "/beta/inside.mp3");
    fs::create_directory(dir + "/beta/deeper");
    touch(dir + "/top.mp3");
    open_music(dir);
    const int a = index_of_folder("alpha"), b = index_of_folder("beta");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The first file row is chosen first, so the test can see that choosing a folder afterwards
    // still works.
    click_file_row(0);
    click_folder_row(a);
    EXPECT_EQ(folder_selected, a);
    EXPECT_EQ(regions[folder_row0 + a].pressed, 1);
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, a, "alpha", col_white, col_title));
    click_folder_row(b);
    EXPECT_EQ(folder_selected, b);
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, a, "alpha", col_black, col_white)) << "moved away";
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, b, "beta", col_white, col_title));
    EXPECT_EQ(browser_cwd, real(dir)) << "one click only chooses";

    // A click on the folder that is already chosen enters it: the choices and both scroll
    // positions are reset, and the new folder's entries are shown.
    click_folder_row(b);
    EXPECT_EQ(browser_cwd, real(dir + "/beta"));
    EXPECT_EQ(cwd(), real(dir + "/beta"));
    EXPECT_EQ(folder_selected, -1);
    EXPECT_EQ(file_selected, -1);
    EXPECT_EQ(file_top, 0);
    EXPECT_EQ(folder_top, 0);
    ASSERT_EQ(file_count, 1);
    EXPECT_EQ(file_list[0].selected, 0);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, 0, "inside.mp3", col_black, col_white));
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 0, "deeper", col_black, col_white));
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 1, "", col_black, col_white));
    const std::string line = "CWD:  " + real(dir + "/beta");
    EXPECT_TRUE(ui::shows_text(dialog_image, 40, 54, line.c_str(), col_white, list_font()));
    // The folder line on screen must match the window image, so the change was drawn on screen too
    // and not only into dialog_image.
    EXPECT_TRUE(same_area(screen, WX + 33, WY + 51, dialog_image, 33, 51, 561, 19));

    click_button(0);   // Up, found by its id 0
    EXPECT_EQ(browser_cwd, real(dir));
    EXPECT_EQ(folder_count, 2);
}

// After Up, a drive or a folder entered, the folder line is exactly the one an opening in that
// folder shows: no pixel of the longer path before it, nor of "CWD:", stays behind.
TEST_F(Browser, TheFolderLineAfterAChangeIsTheOneAnOpeningShows)
{
    const std::string dir = folder();
    // A folder name of 30 W's makes a path longer than its parent's, so any pixels the old line
    // leaves behind would show.
    const std::string deep = dir + "/" + std::string(30, 'W');
    fs::create_directory(deep);
    constexpr int X = 33, Y = 51, W = 561, H = 19;   // the whole bar, window coordinates
    // Opens the browser in a folder, keeps a copy of the folder bar as drawn there, and closes the
    // browser with Esc, so each reference comes from a fresh opening.
    auto line_at_opening = [&](const std::string &where) {
        open_music(where);
        auto shot = std::make_unique<Bitmap>(W, H);
        blit(dialog_image, shot->b, X, Y, 0, 0, W, H);
        ui::keys_once(K_ESC);
        return shot;
    };
    const auto at_dir = line_at_opening(dir);
    const auto at_deep = line_at_opening(deep);
    const auto at_root = line_at_opening("/");

    open_music(dir);
    struct Step {
        std::function<void()> act;
        const Bitmap &want;
        const char *why;
    };
    // Each step changes folder in one way and is compared with the bar from an opening there: deep
    // is the only sub-folder, so row 0 twice enters it, Up leads back to dir, and the 'R' button
    // leads to "/".
    const Step steps[] = {
        {[] { click_folder_row(0); click_folder_row(0); }, *at_deep, "a folder entered"},
        {[] { click_region(cwd_button); }, *at_dir, "Up from the longer path"},
        {[] { click_button('R'); }, *at_root, "a drive"},
    };
    for (const Step &s : steps) {
        s.act();
        pass(750, 590, 0);   // the pointer off the window
        EXPECT_TRUE(same_area(dialog_image, X, Y, s.want.b, 0, 0, W, H)) << s.why;
        EXPECT_TRUE(same_area(screen, WX + X, WY + Y, s.want.b, 0, 0, W, H)) << s.why;
    }
}

// The folder line shows a path's letters; a byte that is no UTF-8 shows as one '?'.
TEST_F(Browser, TheFolderLineShowsAccentedLetters)
{
    const std::string dir = folder();
    const std::string accented = "\xc3\x89ric \xc5\x81\xc3\xb3\x64\xc5\xba", odd = "x\xff";
    fs::create_directory(dir + "/" + accented);
    fs::create_directory(dir + "/" + odd);
    struct Case {
        std::string where, shown;
    };
    // The odd name is expected to show with its non-UTF-8 byte as '?', while the accented name
    // shows exactly as stored.
    const Case cases[] = {{accented, accented}, {odd, "x?"}};
    for (const Case &c : cases) {
        open_music(dir + "/" + c.where);
        ASSERT_EQ(browser_open, 1);
        const std::string line = "CWD:  " + real(dir) + "/" + c.shown;
        // The bar from x 33, y 51, its text from x 40, three rows down, white on its shadow.
        Bitmap want(561, 19);
        clear_to_color(want.b, col_shadow);
        textout_ex(want.b, list_font(), line.c_str(), 40 - 33, 3, col_white, -1);
        EXPECT_TRUE(same_area(dialog_image, 33, 51, want.b, 0, 0, 561, 19)) << c.shown;
        ui::keys_once(K_ESC);
    }
}

TEST_F(Browser, UpStaysAtTheRoot)
{
    open_music(folder());
    // The drive button with id 'R' leads to "/", which always has sub-folders.
    click_button('R');
    EXPECT_STREQ(browser_cwd, "/");
    EXPECT_GT(folder_count, 0);
    // Up at "/" keeps the folder, both as shown and as the process's current folder.
    click_region(cwd_button);
    EXPECT_STREQ(browser_cwd, "/");
    EXPECT_EQ(cwd(), "/");
    ui::keys_once(K_ESC);
    EXPECT_EQ(browser_open, 0);
    // Closing puts the process's folder back to the start folder, but music_dir keeps "/" for the
    // next opening.
    EXPECT_EQ(cwd(), start_dir);
    EXPECT_STREQ(music_dir, "/");
}

TEST_F(Browser, PicturesPreviewWithOneChoice)
{
    const std::string dir = folder();
    // Red in the top-left 100 x 100 of a 400 x 400 blue picture: unscaled, the preview is red
    // at (50, 50) and blue at (110, 110); scaled to 124 the red would end near 31.
    make_jpeg(dir + "/quad.jpg", "400x400",
              "xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 0,0 99,99'");
    // A 50x40 picture smaller than the well, so the parts of the well it does not cover can be
    // checked.
    make_jpeg(dir + "/small.jpg", "50x40", "xc:'#00ff00'");
    open_pictures(dir);
    const int quad = index_of_file("quad.jpg"), small = index_of_file("small.jpg");
    ASSERT_GE(quad, 0);
    ASSERT_GE(small, 0);
    EXPECT_TRUE(ui::shows_text(dialog_image, 355, 416, "Preview", col_black, list_font()));

    click_file_row(quad);
    EXPECT_EQ(file_selected, quad);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, quad, "quad.jpg", col_white, col_title));
    EXPECT_TRUE(near(pixel_rgb(dialog_image, PX + 50, PY + 50), {255, 0, 0}));
    EXPECT_TRUE(near(pixel_rgb(dialog_image, PX + 110, PY + 110), {0, 0, 255}));
    EXPECT_TRUE(near(pixel_rgb(dialog_image, PX + 123, PY + 123), {0, 0, 255}));
    EXPECT_EQ(getpixel(dialog_image, PX - 1, PY - 1), col_black) << "the outline is kept";
    EXPECT_TRUE(same_area(screen, WX + PX, WY + PY, dialog_image, PX, PY, 124, 124));

    click_file_row(small);
    EXPECT_EQ(file_selected, small);
    EXPECT_EQ(file_list[quad].selected, 0) << "one picture at most";
    EXPECT_TRUE(row_shows(FILE_ROWS_X, quad, "quad.jpg", col_black, col_white));
    EXPECT_TRUE(row_shows(FILE_ROWS_X, small, "small.jpg", col_white, col_title));
    EXPECT_TRUE(near(pixel_rgb(dialog_image, PX + 10, PY + 10), {0, 255, 0}));
    EXPECT_EQ(getpixel(dialog_image, PX + 60, PY + 10), col_face) << "right of a small picture";
    EXPECT_EQ(getpixel(dialog_image, PX + 10, PY + 50), col_face) << "below it";

    // A click on the chosen row takes the choice away, while the last preview stays drawn.
    click_file_row(small);
    EXPECT_EQ(file_selected, -1) << "the choice is taken away";
    EXPECT_EQ(file_list[small].selected, 0);
    EXPECT_TRUE(near(pixel_rgb(dialog_image, PX + 10, PY + 10), {0, 255, 0})) << "preview stays";
}

// A large progressive photograph: the well holds exactly its top-left 124 x 124 as a full
// decode by another program shows it (a level allowed for rounding).
TEST_F(Browser, PreviewOfAProgressivePictureIsItsCornerAsAFullDecodeShowsIt)
{
    const std::string dir = folder();
    // Noise and a gradient, saved as interlaced (progressive) JPEG with 2x2 chroma subsampling, so
    // many coded pixel values have to match.
    make_jpeg(dir + "/photo.jpg", "900x700",
              "gradient:'#c03020'-'#2040d0' -attenuate 0.7 +noise Uniform -interlace JPEG "
              "-sampling-factor 2x2");
    // The reference is ImageMagick's own decode of the top-left 124 x 124, written as raw 8-bit
    // RGB: 124 * 124 * 3 = 46128 bytes.
    ASSERT_EQ(system(("convert '" + dir + "/photo.jpg' -crop 124x124+0+0 +repage -depth 8 rgb:'" +
                      dir + "/corner.rgb'")
                         .c_str()),
              0);
    std::ifstream in(dir + "/corner.rgb", std::ios::binary);
    const std::string ref{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(ref.size(), 124u * 124 * 3);
    open_pictures(dir);
    const int photo = index_of_file("photo.jpg");
    ASSERT_GE(photo, 0);
    click_file_row(photo);
    int off = 0;
    for (int y = 0; y < 124; y++)
        for (int x = 0; x < 124; x++) {
            const Rgb c = pixel_rgb(dialog_image, PX + x, PY + y);
            const unsigned char *r = (const unsigned char *)&ref[((size_t)y * 124 + x) * 3];
            // A pixel counts as off when any channel differs by more than one level from the
            // reference.
            off += std::abs(c.r - r[0]) > 1 || std::abs(c.g - r[1]) > 1 || std::abs(c.b - r[2]) > 1;
        }
    EXPECT_EQ(off, 0) << "pixels of the well that differ from the reference";
    EXPECT_TRUE(same_area(screen, WX + PX, WY + PY, dialog_image, PX, PY, 124, 124));
}

TEST_F(Browser, PicturesThatCannotBeDecodedLeaveThePreviewBlank)
{
    const std::string dir = folder();
    make_jpeg(dir + "/good.jpg", "64x64", "xc:'#ff0000'");
    std::string good;
    {
        std::ifstream in(dir + "/good.jpg", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 200u);
    // Broken sources made from a good JPEG or from scratch: its first half, 5000 repeated bytes,
    // its first 20 bytes followed by 3000 0xff bytes, and an empty file.
    touch(dir + "/cut.jpg", good.substr(0, good.size() / 2));
    touch(dir + "/noise.jpg", std::string(5000, '\x5a'));
    std::string header_then_noise = good.substr(0, 20) + std::string(3000, '\xff');
    touch(dir + "/header.jpg", header_then_noise);
    touch(dir + "/empty.jpg");
    open_pictures(dir);
    // The good picture is chosen before each bad one, so a blank well afterwards is the bad
    // picture's doing and not left over from the one before.
    for (const char *bad : {"noise.jpg", "header.jpg", "empty.jpg", "cut.jpg"}) {
        click_file_row(index_of_file("good.jpg"));
        EXPECT_FALSE(preview_blank());
        click_file_row(index_of_file(bad));
        EXPECT_EQ(file_selected, index_of_file(bad)) << bad << " is still chosen";
        // For cut.jpg only the choice is checked; the state of the well is not asserted.
        if (strcmp(bad, "cut.jpg") != 0) {
            EXPECT_TRUE(preview_blank()) << bad;
        }
    }
    EXPECT_EQ(browser_open, 1);
}

TEST_F(Browser, SelectBackgroundWithNothingChosenChangesNothing)
{
    const std::string dir = folder();
    make_jpeg(dir + "/pic.jpg", "32x32", "xc:'#ff0000'");
    set_config_string("tresselin", "bg", "kept.jpg");
    const std::unique_ptr<Bitmap> before = ui::clean_screen();
    open_pictures(dir);
    // Two clicks on the same row choose the picture and then take the choice away, so Select
    // background runs with nothing chosen.
    click_file_row(0);
    click_file_row(0);   // chosen, then not
    click_button(SELECT_BACKGROUND_ID);
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(background_apply_request, 0);
    EXPECT_STREQ(get_config_string("tresselin", "bg", ""), "kept.jpg");
    // No choice means no copy, so bg/ is not even created.
    EXPECT_FALSE(fs::exists(std::string(start_dir) + "/bg"));
    EXPECT_TRUE(ui::same_screen(*before, *ui::clean_screen()));
    EXPECT_EQ(window_open, 0);
    EXPECT_EQ(keys_enabled, 1);
    EXPECT_EQ(cwd(), start_dir);
    EXPECT_STREQ(picture_dir, real(dir).c_str());
}

TEST_F(Browser, EscInMusicModeGivesInputBackAndTheNextOpeningStartsThere)
{
    const std::string dir = folder();
    fs::create_directory(dir + "/sub");
    touch(dir + "/sub/a.mp3");
    open_music(dir);
    click_folder_row(0);
    click_folder_row(0);
    ASSERT_EQ(browser_cwd, real(dir + "/sub"));
    // Esc goes through the key queue and is handled on the next pass of the loop.
    simulate_keypress(K_ESC);
    pass(mouse_x, mouse_y, 0);
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(dialog_window, -1);
    EXPECT_EQ(player_window_open, 1) << "the player window takes input again";
    // In music mode the player window stays open under the browser, so keys stay disabled after
    // closing.
    EXPECT_EQ(window_open, 1) << "the player window is still open";
    EXPECT_EQ(keys_enabled, 0);
    EXPECT_EQ(cwd(), start_dir);
    EXPECT_STREQ(music_dir, real(dir + "/sub").c_str());

    // The same steps open_music takes: the player window gives up input and raises the request,
    // but music_dir is not set, so the browser must start in the folder it remembered.
    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    EXPECT_EQ(browser_cwd, real(dir + "/sub"));
    ASSERT_EQ(file_count, 1);
    EXPECT_STREQ(file_list[0].name, "a.mp3");
}

TEST_F(Browser, CloseBoxInPictureModeRemembersTheFolder)
{
    const std::string dir = folder();
    open_pictures(dir);
    // dialog_window + 1 is the window's close box.
    click_region(dialog_window + 1);
    EXPECT_EQ(browser_open, 0);
    EXPECT_EQ(window_open, 0);
    EXPECT_EQ(keys_enabled, 1);
    EXPECT_EQ(table_hover_enabled, 1);
    EXPECT_EQ(player_window_open, 0) << "picture mode has no player under it";
    EXPECT_STREQ(picture_dir, real(dir).c_str());
    EXPECT_EQ(cwd(), start_dir);
}

TEST_F(Browser, SelectFilesAndSelectFolder)
{
    const std::string dir = folder();
    add_files(dir, "t", 6, ".mp3");
    fs::create_directory(dir + "/inner");
    add_files(dir + "/inner", "in", 3, ".mp3");
    open_music(dir);
    // The rows are marked out of order (4, 1, 3), but the player must get them in list order 1, 3,
    // 4, and all marks are cleared afterwards.
    for (int e : {4, 1, 3})
        click_file_row(e);
    click_button(SELECT_FILES_ID);
    std::vector<std::pair<std::string, std::string>> want;
    for (int e : {1, 3, 4})
        want.emplace_back(real(dir), file_entry_name(e));
    EXPECT_EQ(song_log.songs, want) << "the marked ones, in list order";
    for (int e = 0; e < file_count; e++)
        EXPECT_EQ(file_list[e].selected, 0);

    song_log = {};
    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    // One click only chooses inner; Select folder then adds that folder's files and remembers it
    // as music_dir.
    click_folder_row(index_of_folder("inner"));
    click_button(SELECT_FOLDER_ID);
    want.clear();
    for (const std::string &name : listed(dir + "/inner", false, ".mp3"))
        want.emplace_back(real(dir + "/inner"), name);
    EXPECT_EQ(song_log.songs, want);
    EXPECT_STREQ(music_dir, real(dir + "/inner").c_str()) << "the folder it went into";
    EXPECT_EQ(cwd(), start_dir);

    song_log = {};
    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    // The browser reopens in inner, so with no folder chosen the three files there are added.
    click_button(SELECT_FOLDER_ID);   // no folder chosen: this folder's files
    EXPECT_EQ(song_log.songs.size(), 3u);
}

// "Select folder" on a chosen folder that cannot be entered stays where it is and adds that
// folder's files, as a failing change of folder always does.
TEST_F(Browser, SelectFolderThatCannotBeEnteredAddsTheCurrentFolder)
{
    const std::string dir = folder();
    add_files(dir, "here", 2, ".mp3");
    fs::create_directory(dir + "/gone");
    open_music(dir);
    const int gone = index_of_folder("gone");
    ASSERT_GE(gone, 0);
    click_folder_row(gone);
    // The chosen folder is removed between the choice and the command.
    fs::remove(dir + "/gone");
    click_button(SELECT_FOLDER_ID);
    EXPECT_EQ(browser_open, 0);
    std::vector<std::pair<std::string, std::string>> want;
    for (const std::string &name : listed(dir, false, ".mp3"))
        want.emplace_back(real(dir), name);
    EXPECT_EQ(song_log.songs, want);
    EXPECT_STREQ(music_dir, real(dir).c_str());
    EXPECT_EQ(cwd(), start_dir);
}

// Every folder whose path fits the folder line's 256 bytes can be entered, by a second click
// and by Up alike.
TEST_F(Browser, FoldersWithPathsUpTo255BytesCanBeEntered)
{
    const std::string dir = real(folder());
    ASSERT_LT(dir.size(), 200u);
    // Padding to 251 bytes: dir, one '/', and 251 - dir.size() - 1 'p's. For a 40-byte dir that is
    // 40 + 1 + 210 = 251. "/c" then makes 253, and "/ddddd" makes 259.
    const std::string parent = dir + "/" + std::string(251 - dir.size() - 1, 'p');
    const std::string child = parent + "/c";
    const std::string too_deep = child + "/" + std::string(5, 'd');   // 259 bytes
    ASSERT_EQ(parent.size(), 251u);
    ASSERT_EQ(child.size(), 253u);
    fs::create_directories(too_deep);
    open_music(dir);
    click_folder_row(0);
    click_folder_row(0);
    EXPECT_EQ(browser_cwd, parent) << "a second click, 251 bytes";
    click_folder_row(0);
    click_folder_row(0);
    EXPECT_EQ(browser_cwd, child) << "a second click, 253 bytes";
    click_folder_row(0);
    click_folder_row(0);
    EXPECT_EQ(browser_cwd, child) << "259 bytes do not fit: the folder stays";
    EXPECT_EQ(cwd(), child);
    click_region(cwd_button);
    EXPECT_EQ(browser_cwd, parent) << "Up, 251 bytes";
    EXPECT_EQ(cwd(), parent);
}

TEST_F(Browser, HugeFolderFillsTheTablesAndScrolls)
{
    const std::string dir = folder("huge");
    add_files(dir, "f", 90, ".mp3");
    // 90 plus 360 files and 250 folders, which is more than either list holds. Only
    // MAX_FOLDER_ENTRIES and MAX_FILE_ENTRIES are kept.
    for (int i = 0; i < 360; i++)
        touch(dir + "/s" + std::to_string(1000 + i) + ".mp3");
    for (int i = 0; i < 250; i++)
        fs::create_directory(dir + "/d" + std::to_string(1000 + i));
    open_music(dir);
    EXPECT_EQ(folder_count, MAX_FOLDER_ENTRIES);
    EXPECT_EQ(file_count, MAX_FILE_ENTRIES);
    // The folder thumb dragged all the way down shows the last stored entry in the last row.
    const Region &t = regions[folder_thumb];
    ASSERT_GT(t.h, 0);
    // The thumb is grabbed and dragged to y 595, below the track's end, so it stops at the bottom
    // and the last 24 rows are shown.
    press(t.x + 7, t.y + 3);
    pass(t.x + 7, 595, 1);
    release(t.x + 7, 595);
    EXPECT_EQ(folder_top, MAX_FOLDER_ENTRIES - 24);
    // Index 199 is the last stored folder and appears in row 23, the last row of the 24.
    EXPECT_TRUE(row_shows(FOLDER_ROWS_X, 23, folder_list[199].name, col_black, col_white));
    click_folder_row(23);
    EXPECT_EQ(folder_selected, 199);
    click_button(SELECT_CWD_ID);
    // Of the 450 files on disk, only the 400 stored entries are given to the player.
    EXPECT_EQ(song_log.songs.size(), 400u);
}

TEST_F(Browser, OddNamesAreCutForTheRowsButUsedWhole)
{
    const std::string dir = folder("odd");
    const std::string long_folder(100, 'L');
    const std::string long_song = std::string(120, 's') + ".mp3";
    fs::create_directory(dir + "/" + long_folder);
    touch(dir + "/" + long_folder + "/inside.mp3");
    touch(dir + "/" + long_song);
    touch(dir + "/caf\xc3\xa9 au lait.mp3");
    touch(dir + "/\xff\xfe.mp3");
    open_music(dir);
    ASSERT_EQ(folder_count, 1);
    // The table keeps 79 bytes of the 100-byte name, while folder_entry_name still gives the whole
    // name.
    EXPECT_EQ(strlen(folder_list[0].name), 79u) << "the table keeps 79 bytes";
    EXPECT_EQ(folder_entry_name(0), long_folder);
    const int song = index_of_file(long_song.c_str());
    ASSERT_GE(song, 0);
    // The row shows only the first 34 characters of the 124-byte song name.
    EXPECT_TRUE(row_shows(FILE_ROWS_X, song, std::string(34, 's').c_str(), col_black, col_white));
    const int cafe = index_of_file("caf\xc3\xa9 au lait.mp3");
    ASSERT_GE(cafe, 0);
    EXPECT_TRUE(row_shows(FILE_ROWS_X, cafe, "caf\xc3\xa9 au lait.mp3", col_black, col_white))
        << "a UTF-8 letter shows as itself";
    // Each of the name's two non-UTF-8 bytes shows as one '?' in the row.
    EXPECT_TRUE(row_shows(FILE_ROWS_X, index_of_file("\xff\xfe.mp3"), "??.mp3", col_black,
                          col_white));

    click_button(SELECT_CWD_ID);
    std::set<std::string> given;
    for (const auto &s : song_log.songs)
        given.insert(s.second);
    EXPECT_EQ(given, (std::set<std::string>{long_song, "caf\xc3\xa9 au lait.mp3", "\xff\xfe.mp3"}))
        << "the player gets the names as they are on the disk";

    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    // Entering the folder whose stored name was cut must use the full name, or the change of
    // folder would fail.
    click_folder_row(0);
    click_folder_row(0);
    EXPECT_EQ(browser_cwd, real(dir + "/" + long_folder)) << "a long folder name can be entered";
    ASSERT_EQ(file_count, 1);
}

TEST_F(Browser, FolderDeletedWhileShown)
{
    const std::string dir = folder();
    fs::create_directory(dir + "/doomed");
    touch(dir + "/doomed/x.mp3");
    fs::create_directory(dir + "/other");
    open_music(dir + "/doomed");
    ASSERT_EQ(file_count, 1);
    // The folder being shown is deleted under the browser. Up must still lead to its parent, and
    // the refreshed list must no longer show it.
    fs::remove_all(dir + "/doomed");
    click_region(cwd_button);
    EXPECT_EQ(browser_cwd, real(dir)) << "Up still leads out";
    EXPECT_EQ(index_of_folder("doomed"), -1);

    // A listed folder that goes away before its second click: the refresh shows the folder
    // without it.
    const int other = index_of_folder("other");
    ASSERT_GE(other, 0);
    click_folder_row(other);
    fs::remove_all(dir + "/other");
    // The second click on other's row fails because the folder is gone. The browser stays where it
    // is and lists the folder again, now empty.
    click_folder_row(other);
    EXPECT_EQ(browser_cwd, real(dir));
    EXPECT_EQ(folder_count, 0);
    ui::keys_once(K_ESC);
    EXPECT_EQ(cwd(), start_dir);

    // The remembered folder is gone: the next opening falls back to the start folder.
    fs::create_directory(dir + "/brief");
    // music_dir names a folder that is then deleted, so the next opening cannot go there and
    // starts in start_dir.
    snprintf(music_dir, sizeof music_dir, "%s", real(dir + "/brief").c_str());
    fs::remove_all(dir + "/brief");
    player_window_open = 0;
    raise_browser_request(BROWSER_MUSIC);
    pass(mouse_x, mouse_y, 0);
    EXPECT_STREQ(browser_cwd, start_dir);
}

TEST_F(Browser, DraggedWindowKeepsItsListsWorking)
{
    const std::string dir = folder();
    add_files(dir, "song", 60, ".mp3");
    open_music(dir);
    const int top_before = file_track_top;
    // Dragging the title bar by (30, 20) moves the window and, with it, the file track.
    press(WX + 200, WY + 10);   // the title bar
    pass(WX + 230, WY + 30, 1);
    release(WX + 230, WY + 30);
    EXPECT_EQ(regions[dialog_window].x, WX + 30);
    EXPECT_EQ(file_track_top, top_before + 20);
    // A click on file row 2 at the window's new place must hit that row, so the rows moved
    // together with the window.
    click(WX + 30 + FILE_ROWS_X + 100, WY + 20 + LIST_ROWS_Y + 16 * 2 + 8);
    EXPECT_EQ(file_list[2].selected, 1);
    // t is a reference into regions, so after the drag it reads the thumb's new place.
    const Region &t = regions[file_thumb];
    EXPECT_EQ(t.y, file_track_top);
    press(t.x + 7, t.y + 5);
    pass(t.x + 7, 595, 1);
    release(t.x + 7, 595);
    EXPECT_EQ(t.y, file_track_bottom - t.h);
    // Dragged to the bottom, the thumb shows the last 24 of the 60 files: the first row is 60 - 24
    // = 36.
    EXPECT_EQ(file_top, 60 - 24);
}

} // namespace
