// SPDX-License-Identifier: MIT
// The real program under Xvfb: start-up messages, the pointer, Alt+X, a missing data.dat.
#include "support/e2e.h"

#include <string>
#include <sys/stat.h>

namespace {

class StartupE2E : public E2eTest {};

TEST_F(StartupE2E, ShippedLayoutPointerFollowsWithoutTrails)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    EXPECT_EQ(run.width(), 800);
    run.move(300, 300);
    ASSERT_TRUE(run.wait_shown([&] { return run.at(300, 301) == (Rgb{0, 0, 0}); }))
        << "the arrow's outline under the hot spot";
    EXPECT_EQ(run.at(302, 305), (Rgb{255, 255, 255})) << "its white inside";

    // Ten steps of (13, 7) end the pointer at (430, 370); the check below looks one pixel under
    // that hot spot for the outline.
    for (int i = 1; i <= 10; i++)
        run.move(300 + 13 * i, 300 + 7 * i);
    EXPECT_TRUE(run.wait_shown([&] { return run.at(430, 371) == (Rgb{0, 0, 0}); }))
        << "the pointer arrived";
    // Where the pointer passed, the table is back: no outline or white inside left over.
    for (int i = 0; i < 10; i++) {
        // Only steps 0 to 9 are checked, where the pointer has already left; step 10 is where it
        // still stands. Each probe uses the same offsets as the arrow checks above: (x + 2, y + 5)
        // for its white inside and (x, y + 1) for its outline.
        const int x = 300 + 13 * i, y = 300 + 7 * i;
        EXPECT_NE(run.at(x + 2, y + 5), (Rgb{255, 255, 255})) << "trail at step " << i;
        EXPECT_NE(run.at(x, y + 1), (Rgb{0, 0, 0})) << "trail at step " << i;
    }
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(StartupE2E, AltXEndsCleanlyWritingNothingElse)
{
    GameRun run(titled_config());
    ASSERT_TRUE(run.start()) << run.output();
    // The statistics file's modification time is taken before Alt+X and compared after, to the
    // second and to the nanosecond, so any rewrite on exit would show.
    struct stat before;
    ASSERT_EQ(stat((run.folder() + "/statistics.fyl").c_str(), &before), 0)
        << "a first start creates the statistics file";
    // The expected config.txt text is rebuilt from titled_config(), the same call the run was
    // started with.
    const std::string config_before = titled_config();
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
    struct stat after;
    ASSERT_EQ(stat((run.folder() + "/statistics.fyl").c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    EXPECT_EQ(read_text(run.folder() + "/config.txt"), config_before) << "config.txt unchanged";
    EXPECT_TRUE(no_work_copies(run.folder()));
    EXPECT_NE(run.output().find("32 BIT GRAPHICS INITIALIZED SUCCESSFULLY\n"), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("MOUSE DETECTED \n"), std::string::npos);
}

TEST_F(StartupE2E, NoConfigRunsEightBitFelt)
{
    // With no config file the program must fall back to 8-bit colour.
    GameRun run(nullptr);
    ASSERT_TRUE(run.start()) << run.output();
    ASSERT_TRUE(run.shoot());
    EXPECT_NE(
        run.output().find("8 BIT COLOR INITIALIZED SUCCESSFULLY, BUT THE BACKGROUND SELECTION "
                          "IS ONLY AVAILABLE AT HIGHER COLOR RESOLUTION. \n"),
        std::string::npos)
        << run.output();
    // The felt is checked as a range, green above 90 with red and blue under 40, not as one exact
    // colour.
    const Rgb felt = run.at(400, 400);
    EXPECT_LT(felt.r, 40);
    EXPECT_GT(felt.g, 90);
    EXPECT_LT(felt.b, 40);
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
}

TEST_F(StartupE2E, MissingDataFileSaysSoAndEndsWithZero)
{
    GameRun run(titled_config());
    // Only the executable is copied into a fresh folder, so the data file it looks for is not
    // beside it.
    const std::string exe = run.folder() + "/alone/tresselin";
    run_cmd("mkdir -p '" + run.folder() + "/alone' && cp " GAME_DIR "/tresselin '" + exe + "'");
    run.use_executable(exe);
    run.launch();
    ASSERT_TRUE(run.wait_output("COULD NOT LOAD DATA FILE \n")) << run.output();
    // The library shows "Error loading Datafile" in a message window; dismiss it like a player.
    ASSERT_TRUE(run.dismiss_message()) << "the message window never appeared";
    // Even after failing to load its data, the program is expected to end with status 0.
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
}

}   // namespace
