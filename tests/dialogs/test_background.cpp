// SPDX-License-Identifier: MIT
// Applying a chosen picture: where it ends up in bg/ (never over another picture, a link to
// the very picture counts as the picture), what config.txt keeps, the table redrawn with the
// cell row tinted over it and a game in progress untouched, and the cases that change nothing.
#include "browser_fixture.h"

#include "game/board.h"
#include "table/screen.h"
#include "table/start.h"
#include "video/config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>

using namespace bt;

namespace {

// Reads the whole file as raw bytes; a missing file gives an empty string, because the stream
// fails and the iterator range is empty.
std::string bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names in a folder, sorted by the set. The error_code form makes a missing folder or a plain file
// give an empty set instead of throwing, which the refusal tests rely on.
std::set<std::string> entries(const std::string &dir)
{
    std::set<std::string> s;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir, ec))
        s.insert(e.path().filename().string());
    return s;
}

// The test's own idea of a name the table can keep: 1 to 79 bytes, no space at either end, and
// only printable ASCII without '#'. Stored names are checked against it without knowing how
// place_picture makes them.
bool plain(const std::string &name)
{
    if (name.empty() || name.size() > 79 || name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name)
        if (c < ' ' || c > '~' || c == '#')
            return false;
    return true;
}

class PlacePicture : public ::testing::Test {
protected:
    std::string root, shelf, pics;
    void SetUp() override
    {
        root = make_temp_dir("place");
        shelf = root + "/shelf";
        pics = root + "/pics";
        fs::create_directory(shelf);
        fs::create_directory(pics);
        touch(pics + "/sky.jpg", "SKY PICTURE BYTES");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Runs place_picture; returns the stored name or "" when it refused.
    std::string place(const std::string &source, const char *name)
    {
        // Starts as a non-empty marker. On refusal the helper returns "" and never looks at it, so
        // a call that refuses but writes a name still reads as a refusal.
        char stored[80] = "untouched";
        if (!place_picture(source.c_str(), name, shelf.c_str(), stored, sizeof stored))
            return "";
        return stored;
    }
};

TEST_F(PlacePicture, AlreadyThereKeepsItsName)
{
    touch(shelf + "/own.jpg", "OWN");
    EXPECT_EQ(place(shelf + "/own.jpg", "own.jpg"), "own.jpg") << "picked inside bg/";
    // The link points at the very source file, so place_picture must treat the two as the same
    // picture rather than copy next to the link.
    fs::create_symlink(pics + "/sky.jpg", shelf + "/sky.jpg");   // as an installed game ships it
    EXPECT_EQ(place(pics + "/sky.jpg", "sky.jpg"), "sky.jpg") << "a link to the very picture";
    EXPECT_EQ(entries(shelf), (std::set<std::string>{"own.jpg", "sky.jpg"})) << "nothing copied";
}

TEST_F(PlacePicture, CopiedUnderAFreeNameNeverOverAnother)
{
    EXPECT_EQ(place(pics + "/sky.jpg", "sky.jpg"), "sky.jpg");
    EXPECT_EQ(bytes_of(shelf + "/sky.jpg"), "SKY PICTURE BYTES");

    fs::create_directory(pics + "/other");
    touch(pics + "/other/sky.jpg", "ANOTHER SKY");
    // Same file name but other bytes: the existing sky.jpg must not be overwritten, so the first
    // free name with "-2" before the extension is taken.
    EXPECT_EQ(place(pics + "/other/sky.jpg", "sky.jpg"), "sky-2.jpg");
    EXPECT_EQ(bytes_of(shelf + "/sky.jpg"), "SKY PICTURE BYTES") << "the first one is kept";
    EXPECT_EQ(bytes_of(shelf + "/sky-2.jpg"), "ANOTHER SKY");

    // Chosen again: found under the name it got, not copied a third time.
    EXPECT_EQ(place(pics + "/other/sky.jpg", "sky.jpg"), "sky-2.jpg");
    EXPECT_EQ(entries(shelf), (std::set<std::string>{"sky.jpg", "sky-2.jpg"}));

    // A link to a read-only shipped picture of the same name is not replaced either.
    fs::create_symlink("/nonexistent/sea.jpg", shelf + "/sea.jpg");
    touch(pics + "/sea.jpg", "SEA");
    EXPECT_EQ(place(pics + "/sea.jpg", "sea.jpg"), "sea-2.jpg");
    EXPECT_TRUE(fs::is_symlink(shelf + "/sea.jpg"));
}

TEST_F(PlacePicture, NamesTheTableCannotLoadBecomePlain)
{
    // The name mixes non-ASCII bytes, a space and '#'. The result must pass plain() while keeping
    // the extension and the bytes.
    const std::string odd = "caf\xc3\xa9 #1.jpg";
    touch(pics + "/" + odd, "ODD");
    const std::string stored = place(pics + "/" + odd, odd.c_str());
    EXPECT_TRUE(plain(stored)) << stored;
    EXPECT_EQ(stored.substr(stored.size() - 4), ".jpg");
    EXPECT_EQ(bytes_of(shelf + "/" + stored), "ODD");

    // A 124-byte name is longer than plain() allows, so it must be cut while still ending in
    // ".jpg".
    const std::string long_name = std::string(120, 'p') + ".jpg";
    touch(pics + "/" + long_name, "LONG");
    const std::string cut = place(pics + "/" + long_name, long_name.c_str());
    EXPECT_TRUE(plain(cut)) << cut;
    EXPECT_EQ(cut.substr(cut.size() - 4), ".jpg");
    EXPECT_EQ(bytes_of(shelf + "/" + cut), "LONG");
}

TEST_F(PlacePicture, RefusesWithNothingWritten)
{
    // A source that does not exist is refused, and the empty shelf shows that no partial copy was
    // left behind.
    EXPECT_EQ(place(pics + "/missing.jpg", "missing.jpg"), "");
    EXPECT_TRUE(entries(shelf).empty());
    fs::remove(shelf);
    // The shelf path is now a regular file, so nothing can be copied into it. The check at the end
    // shows that the file was not replaced either.
    touch(shelf, "a file where bg/ should be");
    EXPECT_EQ(place(pics + "/sky.jpg", "sky.jpg"), "");
    EXPECT_EQ(bytes_of(shelf), "a file where bg/ should be");
}

// JPEG coding shifts colours a little, so each channel may differ by up to 8 levels.
bool near(const Rgb &a, const Rgb &b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

constexpr Rgb TEAL{30, 200, 90};              // the chosen picture's colour
constexpr Rgb TINTED{0, 165, 55};             // a light colour darkened by 35 under a cell
constexpr int TABLE_X = 760, TABLE_Y = 400;   // bare table: right of the cascades
constexpr int CELL_X = 100, CELL_Y = 100;     // inside the first free cell

// Builds on the browser fixture. A real 64x64 JPEG of TEAL is made with ImageMagick's convert, and
// the stored background (both the config entry and bg) is set to old.jpg, so every test can tell a
// change from no change.
class ApplyBackground : public Browser {
protected:
    std::string pics;
    void SetUp() override
    {
        Browser::SetUp();
        pics = folder("pics");
        const std::string cmd =
            "convert -size 64x64 xc:'rgb(30,200,90)' -quality 98 '" + pics + "/teal.jpg'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        set_config_string("tresselin", "bg", "old.jpg");
        snprintf(bg, sizeof bg, "old.jpg");
    }
    // Opens the browser in picture mode on dir, finds the entry by its name rather than its index,
    // and clicks its row and then the Select background button.
    void choose_and_apply(const std::string &dir, const char *name)
    {
        open_pictures(dir);
        ASSERT_EQ(browser_open, 1);
        int e = -1;
        for (int i = 0; i < file_count; i++)
            if (strcmp(file_entry_name(i), name) == 0)
                e = i;
        ASSERT_GE(e, 0) << name;
        click_file_row(e);
        click_button(SELECT_BACKGROUND_ID);   // closes, then the same pass applies it
    }
};

TEST_F(ApplyBackground, PictureFromElsewhereWithAGameInProgress)
{
    // A numbered deal, so the board is the same on every run. All 52 cards are still in play.
    start_game(START_NUMBERED, 617);
    ASSERT_EQ(cards_left, 52);
    int saved_board[9][21];
    memcpy(saved_board, board, sizeof board);
    const int regions_before = region_count;
    std::vector<Region> saved(regions, regions + region_count);
    // A copy of the whole back buffer from before the change, used later to compare each exposed
    // card's pixels.
    Bitmap cards(back_buffer->w, back_buffer->h);
    blit(back_buffer, cards.b, 0, 0, 0, 0, back_buffer->w, back_buffer->h);

    choose_and_apply(pics, "teal.jpg");
    EXPECT_EQ(background_apply_request, 0);
    EXPECT_EQ(browser_open, 0);
    EXPECT_STREQ(get_config_string("tresselin", "bg", ""), "teal.jpg");
    EXPECT_STREQ(bg, "teal.jpg");
    // The source lay outside bg/, so a byte-for-byte copy must now exist in the start folder's
    // bg/. The process's current folder must also be back at the start folder.
    EXPECT_EQ(bytes_of(std::string(start_dir) + "/bg/teal.jpg"), bytes_of(pics + "/teal.jpg"));
    EXPECT_EQ(bt::cwd(), start_dir);

    // TABLE_X/TABLE_Y is bare table, so both the buffer on screen and the stored table image must
    // now show the new picture's colour.
    EXPECT_TRUE(near(pixel_rgb(back_buffer, TABLE_X, TABLE_Y), TEAL));
    EXPECT_TRUE(near(pixel_rgb(table_image, TABLE_X, TABLE_Y), TEAL));
    EXPECT_TRUE(near(pixel_rgb(table_image, CELL_X, CELL_Y), TINTED)) << "the cell row over it";
    EXPECT_TRUE(ui::screen_shows_back_buffer());

    // The game: same board, same regions, and every exposed card drawn as it was.
    EXPECT_EQ(cards_left, 52);
    EXPECT_EQ(memcmp(saved_board, board, sizeof board), 0);
    ASSERT_EQ(region_count, regions_before);
    // The regions are compared byte for byte, so applying the background must not rebuild or move
    // any card region.
    EXPECT_EQ(memcmp(saved.data(), regions, sizeof(Region) * saved.size()), 0);
    int checked = 0;
    for (int r = 0; r < region_count; r++) {
        const Region &g = regions[r];
        if (g.kind != CARD_KIND || g.exposed != 1)
            continue;
        // The 3-pixel inset compares only the inside of each card, leaving out its edges.
        EXPECT_TRUE(
            same_area(back_buffer, g.x + 3, g.y + 3, cards.b, g.x + 3, g.y + 3, g.w - 6, g.h - 6))
            << "card " << g.code;
        checked++;
    }
    // Exactly eight exposed card regions are expected in this deal. A smaller count would mean the
    // loop skipped cards.
    EXPECT_EQ(checked, 8);
}

TEST_F(ApplyBackground, PictureAlreadyInBgIsNotCopied)
{
    const std::string bgdir = std::string(start_dir) + "/bg";
    // The picture is already inside bg/, so choosing it there must reuse it: the folder still
    // holds the one file.
    fs::create_directory(bgdir);
    fs::copy_file(pics + "/teal.jpg", bgdir + "/teal.jpg");
    choose_and_apply(bgdir, "teal.jpg");
    EXPECT_STREQ(bg, "teal.jpg");
    EXPECT_EQ(entries(bgdir), (std::set<std::string>{"teal.jpg"}));
    EXPECT_TRUE(near(pixel_rgb(back_buffer, TABLE_X, TABLE_Y), TEAL));
}

TEST_F(ApplyBackground, BackgroundOffStoresTheNameOnly)
{
    // With the background switch off and the screen composed again, the name is still stored, but
    // the table keeps the plain felt colour.
    background = 0;
    compose_screen(0);
    choose_and_apply(pics, "teal.jpg");
    EXPECT_STREQ(get_config_string("tresselin", "bg", ""), "teal.jpg");
    EXPECT_EQ(getpixel(back_buffer, TABLE_X, TABLE_Y), col_felt);
}

TEST_F(ApplyBackground, CopyThatFailsChangesNothing)
{
    // A regular file where bg/ should be makes the copy fail with ENOTDIR, which the expected
    // message quotes through strerror.
    touch(std::string(start_dir) + "/bg", "not a folder");
    const std::unique_ptr<Bitmap> before = ui::clean_screen();
    ::testing::internal::CaptureStdout();
    choose_and_apply(pics, "teal.jpg");
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "The picture could not be copied into bg/ (" + std::string(strerror(ENOTDIR)) +
                        "): the table keeps its picture\n")
        << "one line, with the reason";
    EXPECT_EQ(browser_open, 0);
    EXPECT_STREQ(get_config_string("tresselin", "bg", ""), "old.jpg");
    EXPECT_STREQ(bg, "old.jpg");
    EXPECT_TRUE(ui::same_screen(*before, *ui::clean_screen())) << "the old table stays";
}

// Pictures the table could never show are refused before anything is copied: bg/ and
// config.txt stay as they were, and nothing is waited on.
TEST_F(ApplyBackground, PictureTheTableCannotShowIsNotCopied)
{
    const std::string bgdir = std::string(start_dir) + "/bg";
    fs::create_directory(bgdir);
    // Four sources that must each be refused: bytes that are not a JPEG, one byte over
    // TABLE_PICTURE_MAX_BYTES, and two plain copies that are swapped after the listing for a FIFO
    // and for a link to /dev/zero.
    touch(pics + "/words.jpg", "no JPEG at all, only words");
    fs::copy_file(pics + "/teal.jpg", pics + "/big.jpg");
    fs::resize_file(pics + "/big.jpg", (uintmax_t)TABLE_PICTURE_MAX_BYTES + 1);
    fs::copy_file(pics + "/teal.jpg", pics + "/fifo.jpg");
    fs::copy_file(pics + "/teal.jpg", pics + "/zero.jpg");
    struct Case {
        const char *name;
        const char *why;
    };
    const Case cases[] = {
        {"words.jpg", "not a JPEG"},
        {"big.jpg", "larger than the table reads"},
        {"fifo.jpg", "a FIFO put there after the browser listed the picture"},
        {"zero.jpg", "a link to a device put there after the listing"},
    };
    const std::unique_ptr<Bitmap> before = ui::clean_screen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        open_pictures(pics);
        ASSERT_EQ(browser_open, 1);
        // The swap happens after open_pictures has listed the folder, so the entry is still listed
        // under its .jpg name when it is clicked.
        if (strcmp(c.name, "fifo.jpg") == 0) {
            fs::remove(pics + "/fifo.jpg");
            ASSERT_EQ(mkfifo((pics + "/fifo.jpg").c_str(), 0644), 0);
        } else if (strcmp(c.name, "zero.jpg") == 0) {
            fs::remove(pics + "/zero.jpg");
            fs::create_symlink("/dev/zero", pics + "/zero.jpg");
        }
        int e = -1;
        for (int i = 0; i < file_count; i++)
            if (strcmp(file_entry_name(i), c.name) == 0)
                e = i;
        ASSERT_GE(e, 0);
        click_file_row(e);
        click_button(SELECT_BACKGROUND_ID);
        EXPECT_EQ(browser_open, 0);
        // bg/ was created empty before the loop, so any file in it, whether a finished copy or a
        // leftover work copy, fails the case.
        EXPECT_TRUE(entries(bgdir).empty()) << "nothing copied, no work copy left";
        EXPECT_STREQ(get_config_string("tresselin", "bg", ""), "old.jpg");
        EXPECT_STREQ(bg, "old.jpg");
        EXPECT_TRUE(ui::same_screen(*before, *ui::clean_screen())) << "the old table stays";
    }
}

// A picture in bg/ whose name config.txt cannot keep gets one plain copy, found again after,
// and none when the same bytes lie there under a plain name.
TEST_F(ApplyBackground, OddNameInBgGetsOnePlainCopy)
{
    const std::string bgdir = std::string(start_dir) + "/bg";
    fs::create_directory(bgdir);
    // '#' fails plain(), so choosing this picture must give a second copy under a plain name. The
    // first stays where it is.
    fs::copy_file(pics + "/teal.jpg", bgdir + "/sun #1.jpg");
    // The second round picks the same odd name again and must find the existing sun__1.jpg instead
    // of adding a third file.
    for (int round = 0; round < 2; round++) {
        choose_and_apply(bgdir, "sun #1.jpg");
        EXPECT_STREQ(bg, "sun__1.jpg") << round;
        EXPECT_EQ(entries(bgdir), (std::set<std::string>{"sun #1.jpg", "sun__1.jpg"})) << round;
        EXPECT_TRUE(near(pixel_rgb(back_buffer, TABLE_X, TABLE_Y), TEAL)) << round;
    }
    // The same bytes already under another plain name: that copy serves.
    fs::remove(bgdir + "/sun__1.jpg");
    // A plain-named file with the same bytes as the chosen one is reused as it is, so no new copy
    // is made.
    fs::copy_file(pics + "/teal.jpg", bgdir + "/sun.jpg");
    choose_and_apply(bgdir, "sun #1.jpg");
    EXPECT_STREQ(bg, "sun.jpg");
    EXPECT_EQ(entries(bgdir), (std::set<std::string>{"sun #1.jpg", "sun.jpg"}));
}

}   // namespace

// The chosen picture is in config.txt as soon as it is applied, as an Options change is: a run
// ended by a signal or killed keeps it.
TEST_F(ApplyBackground, TheChosenPictureIsSavedAtOnce)
{
    // Each setting that read_config may overwrite from the file is saved here and put back after
    // the read, so the screen state the fixture set up does not change.
    int *const settings[] = {&fullscreen, &status_bar,  &color,           &mplayer,
                             &background, &ms_deal,     &alrand_deal,     &animation,
                             &animation_speed, &custom_driver, &custom_w, &custom_h,
                             &custom_driver_name};
    int kept[std::size(settings)];
    for (size_t i = 0; i < std::size(settings); i++)
        kept[i] = *settings[i];
    const std::string config = std::string(start_dir) + "/config.txt";
    // A minimal config holding only the old background. The check after applying reads the file
    // itself, not the in-memory value.
    std::ofstream(config) << "[tresselin]\nbg = old.jpg\n";
    read_config();
    for (size_t i = 0; i < std::size(settings); i++)
        *settings[i] = kept[i];   // the fixture's table, not the file's
    choose_and_apply(pics, "teal.jpg");
    std::ifstream in(config);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new name must already be written to disk when choose_and_apply returns, with no clean
    // shutdown in between.
    EXPECT_NE(text.find("bg = teal.jpg"), std::string::npos) << text;
    // Points the config file at a path outside the test's folder once the check is done.
    set_config_file("/nonexistent/none.cfg");
}
