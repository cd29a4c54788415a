// SPDX-License-Identifier: MIT
// Bad input that only the real program meets: data.dat and mplayer/mpdata.dat cut short,
// garbage, or with objects missing. data.dat is the game's own: without it whole the player
// is told and the program ends with 0. The skin only costs the player: the game plays on and
// the console says why SONGBAY cannot open.
#include "support/e2e.h"

#include <string>

namespace {

class BadDataFilesE2E : public E2eTest {};

constexpr int PLAYER_TITLE_X = 200 + 100, PLAYER_TITLE_Y = 50 + 8;   // SONGBAY's title bar
const char *const CANNOT_OPEN = "SONGBAY cannot open";

bool sanitizer_spoke(const std::string &out)
{
    return out.find("Sanitizer") != std::string::npos ||
           out.find("runtime error") != std::string::npos;
}

// Ways of spoiling a datafile in place (a copy of the shipped one at `path`).
std::string spoil(const std::string &path, const std::string &how)
{
    const std::string q = "'" + path + "'";
    if (how == "empty")
        return ": >" + q;
    if (how == "cut")
        return "head -c $(($(stat -c %s " + q + ") / 2)) " + q + " >" + q + ".t && mv " + q +
               ".t " + q;
    if (how == "garbage")
        return "yes 'not a datafile' | head -c 50000 >" + q;
    if (how == "a FIFO")   // would hold a plain open until a writer came
        return "rm -f " + q + " && mkfifo " + q;
    if (how == "a link to a device")   // would feed the loader bytes for ever
        return "ln -sfn /dev/zero " + q;
    if (how == "the skin file")   // a whole datafile, but with two objects where 81 belong
        return "cp " GAME_DIR "/mplayer/mpdata.dat " + q;
    return "dat " + q + " -d " + how + " >/dev/null";   // an object deleted by name
}

TEST_F(BadDataFilesE2E, DataFile)
{
    // Each row: how data.dat beside the executable is spoiled. All end the same clean way.
    const char *rows[] = {
        "empty",        "cut",          "garbage", "080_AUTHOR_BMP", "078_DIALOG_FONT_PCX",
        "000_CARD_BMP", "the skin file", "a FIFO", "a link to a device"};
    for (const char *how : rows) {
        SCOPED_TRACE(how);
        GameRun run(titled_config());
        const std::string alone = run.folder() + "/alone";
        ASSERT_EQ(run_cmd("mkdir -p '" + alone +
                          "' && cp " GAME_DIR "/tresselin " GAME_DIR "/data.dat '" + alone + "/'"),
                  0);
        if (std::string(how).find("_BMP") != std::string::npos &&
            run_capture("dat -l '" + alone + "/data.dat' | grep -c ' " + how + " '") == "0\n")
            continue;   // no object of that name in this build's datafile
        ASSERT_EQ(run_cmd(spoil(alone + "/data.dat", how)), 0);
        run.use_executable(alone + "/tresselin");
        run.launch();
        EXPECT_TRUE(run.wait_output("COULD NOT LOAD DATA FILE \n")) << run.output();
        EXPECT_TRUE(run.dismiss_message()) << "the message window never appeared";
        EXPECT_EQ(run.wait_exit(20), 0) << run.output();
        EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
    }
}

TEST_F(BadDataFilesE2E, PlayerSkin)
{
    // Sound through ALSA's file plugin into /dev/null, so SONGBAY is offered without a card.
    const std::string config =
        titled_config() + "\n[sound]\ndigi_card = ALSA\nalsa_device = file:'/dev/null',raw\n";
    const char *rows[] = {"empty", "cut", "garbage", "000_SKIN_BMP", "both skins"};
    for (const char *how : rows) {
        SCOPED_TRACE(how);
        GameRun run(config.c_str());
        const std::string skin = run.folder() + "/mplayer/mpdata.dat";
        if (std::string(how) == "both skins")
            ASSERT_EQ(run_cmd(spoil(skin, "000_SKIN_BMP") + " && " + spoil(skin, "001_SKIN8_PCX")),
                      0);
        else
            ASSERT_EQ(run_cmd(spoil(skin, how)), 0);
        ASSERT_TRUE(run.start()) << run.output();
        ASSERT_NE(run.output().find("SOUND INITIALIZED SUCCESSFULLY"), std::string::npos)
            << run.output();
        ASSERT_TRUE(run.shoot());
        const Rgb under_title = run.at(PLAYER_TITLE_X, PLAYER_TITLE_Y);
        run.key("F9");   // SONGBAY, when the sound came up
        // Either the window opens or the console says why it cannot.
        const bool answered = wait_until([&] {
            return run.output().find(CANNOT_OPEN) != std::string::npos ||
                   (run.shoot() && run.at(PLAYER_TITLE_X, PLAYER_TITLE_Y) != under_title);
        });
        ASSERT_TRUE(run.running()) << "the game plays on\n" << run.output();
        ASSERT_TRUE(answered) << "F9 did nothing\n" << run.output();
        const std::string out = run.output();
        // The 8-bit skin stands in for a missing high-colour one; otherwise the player cannot
        // be shown, and the console says why.
        EXPECT_EQ(out.find(CANNOT_OPEN) != std::string::npos, std::string(how) != "000_SKIN_BMP")
            << out;
        run.alt_x();
        EXPECT_EQ(run.wait_exit(20), 0) << run.output();
        EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
    }
}

// The files read at start that the player's folder holds, each a FIFO or a link to a device:
// the window comes up all the same, the console says which file was passed over, and Alt+X
// ends the run. The statistics are written anew as a regular file.
TEST_F(BadDataFilesE2E, StartFilesThatAreNoFiles)
{
    struct Row {
        const char *file;    // in the start folder
        const char *said;    // the console line's start
    };
    const Row rows[] = {
        {"statistics.fyl", "statistics.fyl is not a regular file"},
        {"config.txt", "config.txt is not a regular file"},
        {"mplayer/mpdata.dat", "mplayer/mpdata.dat is not a regular file"},
        {"bg/blue_angle_swirl.jpg", "bg/blue_angle_swirl.jpg is not a regular file"},
    };
    // The shipped settings have the table picture on, so the configured one is read at start.
    const std::string config = titled_config();
    for (const Row &r : rows)
        for (const char *how : {"a FIFO", "a link to a device"}) {
            SCOPED_TRACE(std::string(r.file) + ", " + how);
            GameRun run(config.c_str());
            const std::string path = run.folder() + "/" + r.file;
            ASSERT_EQ(run_cmd("mkdir -p \"$(dirname '" + path + "')\" && " + spoil(path, how)), 0);
            ASSERT_TRUE(run.start()) << run.output();
            EXPECT_TRUE(run.wait_output(r.said)) << run.output();
            run.alt_x();
            EXPECT_EQ(run.wait_exit(20), 0) << run.output();
            if (std::string(r.file) == "statistics.fyl") {
                EXPECT_EQ(run_cmd("test -f '" + path + "' && ! test -L '" + path + "'"), 0)
                    << "replaced by a regular file";
            }
            EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
        }
}

}   // namespace
