// SPDX-License-Identifier: MIT
// The file browser in the real window: F8 over a game in progress, a picture picked from a
// folder outside bg/ with two clicks on its folder and one on the file, its preview, then
// "Select background": the table shows the picture, the cards are still there, bg/ holds the
// copy and config.txt its name once the program has ended.
#include "support/e2e.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int WX = 100, WY = 50;   // the browser, centred
constexpr int ROWS_Y = WY + 77;    // first row's top
constexpr int FOLDER_ROW_X = WX + 130, FILE_ROW_X = WX + 420;
constexpr int PREVIEW_X = WX + 316, PREVIEW_Y = WY + 362;
constexpr int SELECT_X = WX + 452 + 60, SELECT_Y = WY + 413 + 10;
constexpr int ASIDE_X = 760, ASIDE_Y = 540;   // a resting place for the pointer
constexpr int TABLE_X = 760, TABLE_Y = 400;   // bare table right of the cascades
const Rgb ORANGE{210, 90, 30};                // the picture's colour
const Rgb WHITE{255, 255, 255}, BLACK{0, 0, 0}, TITLE{0, 0, 127};

bool near(const Rgb &a, const Rgb &b, int tolerance = 10)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int row_mid(int k) { return ROWS_Y + 16 * k + 8; }

// The MS deal's last card of each cascade: 7 cards in the first four, 6 in the others.
struct CardArea {
    int x, y;
};
std::vector<CardArea> bottom_cards()
{
    std::vector<CardArea> v;
    for (int c = 0; c < 8; c++)
        v.push_back({80 + 80 * c, 160 + 18 * (c < 4 ? 6 : 5)});
    return v;
}

class BrowserE2E : public E2eTest {};

// F8 opens the browser in the start folder, whose folders it lists as the system does; one click
// on "pics" highlights it and a second enters it. The row pics had in the start folder.
int enter_pics(GameRun &run)
{
    run.key("F8");
    EXPECT_TRUE(run.wait_shown([&] {
        return run.at(WX, WY) == BLACK && run.at(WX + 315, WY + 400) == BLACK &&
               run.at(WX + 440, WY + 400) == BLACK;
    })) << "the browser's window with its preview frame";
    int k = 0, pics_row = -1;
    for (const auto &e : fs::directory_iterator(run.folder())) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.' || !e.is_directory())
            continue;
        if (name == "pics")
            pics_row = k;
        k++;
    }
    if (pics_row < 0)
        return -1;
    run.click(FOLDER_ROW_X, row_mid(pics_row));
    run.move(ASIDE_X, ASIDE_Y);
    EXPECT_TRUE(run.wait_shown([&] { return run.at(WX + 11, row_mid(pics_row)) == TITLE; }))
        << "one click highlights the folder";
    run.click(FOLDER_ROW_X, row_mid(pics_row));
    run.move(ASIDE_X, ASIDE_Y);
    return pics_row;
}

TEST_F(BrowserE2E, PictureFromAnotherFolderBecomesTheTable)
{
    GameRun run(titled_config());
    const std::string pics = run.folder() + "/pics";
    fs::create_directory(pics);
    ASSERT_EQ(system(("convert -size 64x64 xc:'rgb(210,90,30)' -quality 98 '" + pics + "/glow.jpg'")
                         .c_str()),
              0);
    ASSERT_TRUE(run.start()) << run.output();

    // A game in progress.
    run.move(ASIDE_X, ASIDE_Y);
    run.key("F2");
    ASSERT_TRUE(run.wait_shown([&] { return run.at(80 + 35, 160 + 3) == WHITE; }));
    std::vector<Rgb> cards_before;
    for (const CardArea &c : bottom_cards())
        for (int dy = 10; dy < 90; dy += 20)
            for (int dx = 10; dx < 65; dx += 18)
                cards_before.push_back(run.at(c.x + dx, c.y + dy));

    const int pics_row = enter_pics(run);
    ASSERT_GE(pics_row, 0);
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(WX + 11, row_mid(pics_row)) == WHITE && run.at(WX + 11, row_mid(0)) == WHITE;
    })) << "the second enters it: no folders there";

    run.click(FILE_ROW_X, row_mid(0));
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(WX + 305, row_mid(0)) == TITLE &&
               near(run.at(PREVIEW_X + 20, PREVIEW_Y + 20), ORANGE);
    })) << "chosen, with its preview";

    run.click(SELECT_X, SELECT_Y);
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] { return near(run.at(TABLE_X, TABLE_Y), ORANGE); }))
        << "the table shows the picture";
    size_t i = 0;
    for (const CardArea &c : bottom_cards())
        for (int dy = 10; dy < 90; dy += 20)
            for (int dx = 10; dx < 65; dx += 18, i++)
                EXPECT_EQ(run.at(c.x + dx, c.y + dy), cards_before[i])
                    << "card at " << c.x << "," << c.y << " +" << dx << "," << dy;
    EXPECT_EQ(read_text(run.folder() + "/bg/glow.jpg"), read_text(pics + "/glow.jpg"))
        << "bg/ holds the copy";

    run.alt_x();
    ASSERT_EQ(run.wait_exit(20), 0);
    const std::string config = read_text(run.folder() + "/config.txt");
    EXPECT_NE(config.find("bg = glow.jpg"), std::string::npos) << config;
}

// A picture the browser listed turns into a FIFO before it is clicked: the click is answered
// without a preview, and the game still answers Esc and Alt+X (an open() of the FIFO would
// wait for a writer for ever).
TEST_F(BrowserE2E, AFifoWhereAPictureWasIsRefusedAndTheGameGoesOn)
{
    GameRun run(shipped_config());
    const std::string pics = run.folder() + "/pics";
    fs::create_directory(pics);
    ASSERT_EQ(system(("convert -size 64x64 xc:'rgb(210,90,30)' -quality 98 '" + pics + "/late.jpg'")
                         .c_str()),
              0);
    ASSERT_TRUE(run.start()) << run.output();
    run.move(ASIDE_X, ASIDE_Y);
    const int pics_row = enter_pics(run);
    ASSERT_GE(pics_row, 0);
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(WX + 11, row_mid(pics_row)) == WHITE && run.at(WX + 305, row_mid(0)) == WHITE;
    })) << "inside pics: late.jpg listed, not chosen";
    const Rgb well = run.at(PREVIEW_X + 2, PREVIEW_Y + 2);

    ASSERT_EQ(unlink((pics + "/late.jpg").c_str()), 0);
    ASSERT_EQ(mkfifo((pics + "/late.jpg").c_str(), 0644), 0);
    run.click(FILE_ROW_X, row_mid(0));
    run.move(ASIDE_X, ASIDE_Y);
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(WX + 305, row_mid(0)) == TITLE && run.at(PREVIEW_X + 20, PREVIEW_Y + 20) == well &&
               run.at(PREVIEW_X + 100, PREVIEW_Y + 100) == well;
    })) << "chosen, with an empty preview well";

    run.key("Escape");
    ASSERT_TRUE(run.wait_shown([&] { return run.at(WX + 315, WY + 400) != BLACK; }))
        << "Esc closed the browser";
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << "Alt+X ended the game";
}

}   // namespace
