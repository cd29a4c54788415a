// The real program under Xvfb: start-up messages, the pointer, Alt+X, a missing data.dat.
#include "support/e2e.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

std::string shipped_config()
{
    std::ifstream in(GAME_DIR "/config.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(StartupE2E, ShippedLayoutPointerFollowsWithoutTrails)
{
    GameRun run(shipped_config().c_str());
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.width(), 800);
    run.move(300, 300);
    run.pause(200);
    ASSERT_TRUE(run.shoot());
    EXPECT_EQ(run.at(300, 301), (Rgb{0, 0, 0})) << "the arrow's outline under the hot spot";
    EXPECT_EQ(run.at(302, 305), (Rgb{255, 255, 255})) << "its white inside";

    for (int i = 1; i <= 10; i++)
        run.move(300 + 13 * i, 300 + 7 * i);
    run.pause(200);
    ASSERT_TRUE(run.shoot());
    EXPECT_EQ(run.at(430, 371), (Rgb{0, 0, 0})) << "the pointer arrived";
    // Where the pointer passed, the table is back: no outline or white inside left over.
    for (int i = 0; i < 10; i++) {
        const int x = 300 + 13 * i, y = 300 + 7 * i;
        EXPECT_NE(run.at(x + 2, y + 5), (Rgb{255, 255, 255})) << "trail at step " << i;
        EXPECT_NE(run.at(x, y + 1), (Rgb{0, 0, 0})) << "trail at step " << i;
    }
    run.keys_down("alt");
    run.key("x");
    run.keys_up("alt");
    EXPECT_EQ(run.wait_exit(5), 0);
}

TEST(StartupE2E, AltXEndsCleanlyWritingNothingElse)
{
    GameRun run(shipped_config().c_str());
    ASSERT_TRUE(run.start());
    struct stat before;
    ASSERT_EQ(stat((run.folder() + "/statistics.fyl").c_str(), &before), 0)
        << "a first start creates the statistics file";
    const std::string config_before = shipped_config();
    run.pause(300);
    run.keys_down("alt");
    run.key("x");
    run.keys_up("alt");
    EXPECT_EQ(run.wait_exit(5), 0);
    struct stat after;
    ASSERT_EQ(stat((run.folder() + "/statistics.fyl").c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    std::ifstream in(run.folder() + "/config.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), config_before) << "config.txt unchanged";
    EXPECT_FALSE(run.file_exists("statistics.fyl.tmp"));
    EXPECT_NE(run.output().find("32 BIT GRAPHICS INITIALIZED SUCCESSFULLY\n"), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("MOUSE DETECTED \n"), std::string::npos);
}

TEST(StartupE2E, NoConfigRunsEightBitFelt)
{
    GameRun run(nullptr);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.shoot());
    EXPECT_NE(
        run.output().find("8 BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND SELECTION "
                          "IS ONLY AVAILABLE AT HIGHER COLOR RESOLUTION. \n"),
        std::string::npos)
        << run.output();
    const Rgb felt = run.at(400, 400);
    EXPECT_LT(felt.r, 40);
    EXPECT_GT(felt.g, 90);
    EXPECT_LT(felt.b, 40);
    run.keys_down("alt");
    run.key("x");
    run.keys_up("alt");
    EXPECT_EQ(run.wait_exit(5), 0);
}

TEST(StartupE2E, MissingDataFileSaysSoAndEndsWithZero)
{
    GameRun run(shipped_config().c_str());
    const std::string exe = run.folder() + "/alone/tresselin";
    run_cmd("mkdir -p '" + run.folder() + "/alone' && cp " GAME_DIR "/tresselin '" + exe + "'");
    run.use_executable(exe);
    run.launch();
    bool said = false;
    for (int i = 0; i < 100 && !said; i++) {
        run.pause(100);
        said = run.output().find("COULD NOT LOAD DATA FILE \n") != std::string::npos;
    }
    ASSERT_TRUE(said) << run.output();
    // The library shows "Error loading Datafile" in a message window; dismiss it like a player.
    std::string wid;
    for (int i = 0; i < 50 && wid.empty(); i++) {
        run.pause(100);
        wid = run_capture("xdotool search --name xmessage 2>/dev/null | head -1");
    }
    ASSERT_FALSE(wid.empty()) << "the message window never appeared";
    wid.erase(wid.find_last_not_of("\n") + 1);
    // Focus follows the pointer on a bare X server: put the pointer on the message first.
    run_cmd("xdotool mousemove --window " + wid + " 20 20 windowfocus " + wid + " key Return");
    EXPECT_EQ(run.wait_exit(10), 0) << run.output();
}

}   // namespace
