// SPDX-License-Identifier: MIT
// A player's typo in config.txt, met by the real program in its shipped windowed set-up: a
// value it cannot use takes a working one (and the console says so), bytes that are not text
// do not hang the start, and a window mode the system refuses ends the start with its message
// and exit status 0 -- never a crash.
#include "support/e2e.h"

#include <allegro.h>
#include <string>
#include <vector>

namespace {

class BadConfigE2E : public E2eTest {};

// The text with one line replaced (matched by its key) or, for "#", one line added.
std::string with_line(const std::string &key, const std::string &line,
                      std::string text = titled_config())
{
    if (key == "#")
        return text + line + "\n";
    const size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos)
        return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + line + text.substr(end);
}

bool sanitizer_spoke(const std::string &out)
{
    return out.find("Sanitizer") != std::string::npos ||
           out.find("runtime error") != std::string::npos;
}

TEST_F(BadConfigE2E, TyposStartTheGameWithAWorkingValue)
{
    struct Row {
        std::string key, line, said;
        int w, h;   // the window the game opens
    };
    const Row rows[] = {
        {"color", "color = abc", "color = \"abc\" is not a number; 8 is used", 800, 600},
        {"color", "color = 0", "color = 0 is outside 1..32; 8 is used", 800, 600},
        {"color", "color = -8", "color = -8 is outside 1..32; 8 is used", 800, 600},
        {"color", "color = 99999999999", "is not a number; 8 is used", 800, 600},
        // With the other side at its default, so the window is the default 648 x 520.
        {"custom_h", "custom_h = -5", "custom_h = -5 is outside 480..8192; 520 is used", 648, 520},
        {"custom_w", "custom_w = 100000", "custom_w = 100000 is outside 640..8192; 648 is used",
         648, 520},
        {"#", "# \xfd\xba\xb5\x95\x92\xb3", "held bytes that are not text", 800, 600},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        std::string text = with_line(r.key, r.line);
        if (r.key == "custom_h")
            text = with_line("custom_w", "custom_w = 648", text);
        if (r.key == "custom_w")
            text = with_line("custom_h", "custom_h = 520", text);
        // The custom canvas at its own size: 90% of the test screen would enlarge it.
        if (r.key == "custom_h" || r.key == "custom_w")
            text = with_line("scale", "scale = 1", text);
        GameRun run(text);
        ASSERT_TRUE(run.start()) << run.output();
        EXPECT_EQ(run.width(), r.w);
        EXPECT_EQ(run.height(), r.h);
        EXPECT_NE(run.output().find(r.said), std::string::npos) << run.output();
        run.alt_x();
        EXPECT_EQ(run.wait_exit(20), 0) << run.output();
        EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
    }
}

TEST_F(BadConfigE2E, AModeTheSystemRefusesEndsTheStartCleanly)
{
    // A depth the window system has no visual for: the mode cannot be set.
    GameRun run(with_line("color", "color = 7"));
    run.launch();
    EXPECT_TRUE(run.wait_output("GRAPHICS INITIALIZATION UNSUCCESSFULL")) << run.output();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
    EXPECT_EQ(run.output().find("MOUSE"), std::string::npos) << run.output();
    EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
}

}   // namespace

namespace {

// Seven little-endian fields of the last whole record of a packed statistics.fyl, read with the
// library's unpacking from a short copy (the folder's own path is longer than the library's
// file names may be).
std::vector<int> last_record(const std::string &path)
{
    TempDir tmp("stats-copy");
    const std::string copy = tmp.path() + "/s.fyl";
    if (run_cmd("cp '" + path + "' '" + copy + "'") != 0)
        return {};
    headless_library();
    PACKFILE *f = pack_fopen(copy.c_str(), "rp");
    if (!f)
        return {};
    std::vector<int> rec;
    unsigned char b[28];
    while (pack_fread(b, 28, f) == 28) {
        rec.clear();
        for (int i = 0; i < 7; i++)
            rec.push_back((int)(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 |
                                (unsigned)b[4 * i + 3] << 24));
    }
    pack_fclose(f);
    return rec;
}

// A start folder about 330 characters deep: the abandoned deal is counted in that folder's
// record, nothing lands in bg/, and the table keeps its picture after the next deal.
TEST_F(BadConfigE2E, AStartFolderDeeperThanAPathBuffer)
{
    GameRun run(titled_config());
    std::string deep = run.folder();
    for (int i = 0; i < 5; i++)
        deep += "/" + std::string(60, 'a' + i);
    ASSERT_GT(deep.size(), 300u);
    ASSERT_EQ(run_cmd("mkdir -p '" + deep + "' && cd '" + run.folder() +
                      "' && cp -r config.txt bg mplayer '" + deep + "/'"),
              0);
    run.use_start_folder(deep);
    ASSERT_TRUE(run.start()) << run.output();
    auto picture_on_table = [&] {
        return run.at(GameRun::START_X + 30, GameRun::START_Y) != Rgb{0, 120, 0};   // not felt
    };
    ASSERT_TRUE(run.wait_shown(picture_on_table)) << "the picture at the start";

    run.key("F2");   // nothing on the table: a deal at once
    ASSERT_TRUE(wait_until([&] {
        return last_record(deep + "/statistics.fyl").size() == 7 &&
               last_record(deep + "/statistics.fyl")[0] == 0;
    })) << "the deal marks a game pending in the start folder";
    run.key("F2");   // a game on: the confirmation; YES abandons it
    constexpr int YES_X = 240 + 80 + 37, YES_Y = 245 + 70 + 12;
    ASSERT_TRUE(run.wait_shown([&] {
        return run.at(240 + 20, 245 + 100) == Rgb{230, 230, 230};
    })) << "the confirmation's face below its buttons";
    run.click(YES_X, YES_Y);
    EXPECT_TRUE(wait_until([&] {
        const auto rec = last_record(deep + "/statistics.fyl");
        return rec.size() == 7 && rec[2] == 1 && rec[0] == 0;
    })) << "one loss, and the new deal pending";
    EXPECT_TRUE(run.wait_shown(picture_on_table)) << "the picture after the new deal";
    EXPECT_FALSE(run_cmd("test -e '" + deep + "/bg/statistics.fyl'") == 0);
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0) << run.output();
    EXPECT_FALSE(sanitizer_spoke(run.output())) << run.output();
}

}   // namespace
