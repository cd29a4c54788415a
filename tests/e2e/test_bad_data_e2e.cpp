// Bad input that only the real program meets: data.dat and mplayer/mpdata.dat cut short,
// garbage, or with objects missing. data.dat is the game's own: without it whole the player
// is told and the program ends with 0. The skin only costs the player: the game plays on and
// the console says why SONGBAY cannot open.
#include "support/e2e.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string shipped_config()
{
    std::ifstream in(GAME_DIR "/config.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
    return "dat " + q + " -d " + how + " >/dev/null";   // an object deleted by name
}

// The library's message window about the datafile, dismissed like a player would.
bool dismiss_message(GameRun &run)
{
    std::string wid;
    for (int i = 0; i < 50 && wid.empty(); i++) {
        run.pause(100);
        wid = run_capture("xdotool search --name xmessage 2>/dev/null | head -1");
    }
    if (wid.empty())
        return false;
    wid.erase(wid.find_last_not_of("\n") + 1);
    run_cmd("xdotool mousemove --window " + wid + " 20 20 windowfocus " + wid + " key Return");
    return true;
}

TEST(BadDataFilesE2E, DataFile)
{
    // Each row: how data.dat beside the executable is spoiled. All end the same clean way.
    const char *rows[] = {"empty", "cut", "garbage", "080_AUTHOR_BMP", "078_DIALOG_FONT_PCX",
                          "000_CARD_BMP"};
    for (const char *how : rows) {
        SCOPED_TRACE(how);
        GameRun run(shipped_config().c_str());
        const std::string alone = run.folder() + "/alone";
        ASSERT_EQ(run_cmd("mkdir -p '" + alone + "' && cp " GAME_DIR "/tresselin " GAME_DIR
                          "/data.dat '" + alone + "/'"),
                  0);
        if (std::string(how).find("_BMP") != std::string::npos &&
            run_capture("dat -l '" + alone + "/data.dat' | grep -c ' " + how + " '") == "0\n")
            continue;   // no object of that name in this build's datafile
        ASSERT_EQ(run_cmd(spoil(alone + "/data.dat", how)), 0);
        run.use_executable(alone + "/tresselin");
        run.launch();
        bool said = false;
        for (int i = 0; i < 150 && !said; i++) {
            run.pause(100);
            said = run.output().find("COULD NOT LOAD DATA FILE \n") != std::string::npos;
        }
        EXPECT_TRUE(said) << run.output();
        EXPECT_TRUE(dismiss_message(run)) << "the message window never appeared";
        EXPECT_EQ(run.wait_exit(10), 0) << run.output();
        EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
    }
}

TEST(BadDataFilesE2E, PlayerSkin)
{
    // Sound through ALSA's file plugin into /dev/null, so SONGBAY is offered without a card.
    const std::string config = shipped_config() +
                               "\n[sound]\ndigi_card = ALSA\nalsa_device = file:'/dev/null',raw\n";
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
        run.move(20, 300);
        run.key("F9");   // SONGBAY, when the sound came up
        run.pause(800);
        ASSERT_TRUE(run.running()) << "the game plays on\n" << run.output();
        const std::string out = run.output();
        ASSERT_NE(out.find("SOUND INITIALIZED SUCCESSFULLY"), std::string::npos) << out;
        // The 8-bit skin stands in for a missing high-colour one; otherwise the player cannot
        // be shown, and the console says why.
        EXPECT_EQ(out.find("SONGBAY cannot open") != std::string::npos,
                  std::string(how) != "000_SKIN_BMP")
            << out;
        run.keys_down("alt");
        run.key("x");
        run.keys_up("alt");
        EXPECT_EQ(run.wait_exit(10), 0) << run.output();
        EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
    }
}

} // namespace
