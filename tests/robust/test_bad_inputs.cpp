// SPDX-License-Identifier: MIT
// Bad input, one table per kind of file the game reads: each row a damaged file or an awkward
// condition and the clean result expected of it (the documented default, a value kept whole,
// a picture or song refused) -- never a crash, never a count that wraps, never a file of the
// player's lost. The README's test section lists what the rows cover.
#include "robust/input_harness.h"
#include "support/full_disk.h"
#include "support/headless.h"

#include "game/board.h"
#include "game/stats.h"
#include "platform/write_behind.h"
#include "video/config.h"

#include <allegro.h>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that look like nothing: every byte value, scrambled, no line ever well formed by luck.
std::string garbage(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        s[i] = (char)(seed >> 16);
        if (s[i] == '=' || s[i] == '[')
            s[i] = '\x01';   // no key or section can form
    }
    return s;
}

class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_library();
        dir = make_temp_dir("robust");
        ASSERT_FALSE(dir.empty());
        enter_dir(dir);
        snprintf(start_dir, sizeof start_dir, "%s", dir.c_str());
    }
    void TearDown() override
    {
        set_config_file("/nonexistent/none.cfg");
        cards_left = 0;
        special_deal = 0;
        restore_cwd();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir;
    }
    // A fresh folder between rows of one table.
    void clean_folder()
    {
        std::string cmd = "rm -rf '" + dir + "'/* '" + dir + "'/.[!.]* 2>/dev/null";
        (void)!system(cmd.c_str());
    }
    std::string dir;
};

// ---- config.txt ---------------------------------------------------------------------------

// The keys with their documented defaults, in reading order, and the ranges of the keys that
// have one (a value outside takes `outside`).
struct Key {
    const char *section, *name;
    int def;
    int *value;
    int lo = INT_MIN, hi = INT_MAX, outside = 0;
    int expected(int v) const { return v < lo || v > hi ? outside : v; }
};
const std::vector<Key> &int_keys()
{
    static const std::vector<Key> keys = {
        {"tresselin", "fullscreen", 0, &fullscreen},
        {"tresselin", "status_bar", 0, &status_bar},
        {"tresselin", "color", 8, &color, 1, 32, 8},
        {"tresselin", "mplayer", 0, &mplayer},
        {"tresselin", "background", 0, &background},
        {"settings", "ms_deal", 1, &ms_deal},
        {"settings", "alrand_deal", 0, &alrand_deal},
        {"settings", "animation", 1, &animation},
        {"settings", "animation_speed", 20, &animation_speed, 1, 200, 60},
        {"tresselni", "custom_driver", 0, &custom_driver},
        {"tresselni", "custom_w", 648, &custom_w, 640, 8192, 648},
        {"tresselni", "custom_h", 520, &custom_h, 480, 8192, 520},
        {"tresselin", "custom_driver_name", 2, &custom_driver_name},
    };
    return keys;
}

// Every integer key with the same value text, grouped by section.
std::string every_key(const std::string &value)
{
    std::string out;
    for (const char *section : {"tresselin", "settings", "tresselni"}) {
        out += std::string("[") + section + "]\n";
        for (const Key &k : int_keys())
            if (std::string(k.section) == section)
                out += std::string(k.name) + " = " + value + "\n";
    }
    return out + "[player]\nmedia_n = " + value + "\nvolume = " + value + "\npan = " + value + "\n";
}

TEST_F(BadInput, ConfigFile)
{
    enum Expect { DEFAULTS, ALL_ARE };   // every key at its default / every key holds `value`
    struct Row {
        const char *what;
        bool present;
        std::string text;
        Expect expect;
        int value;
    };
    const std::string long_line(10000, 'x');
    const Row rows[] = {
        {"missing", false, "", DEFAULTS, 0},
        {"empty", true, "", DEFAULTS, 0},
        {"binary garbage", true, garbage(8192, 7), DEFAULTS, 0},
        {"binary garbage with NUL bytes inside the keys", true,
         std::string("[settings]\nanim\0ation = 5\n", 27) + garbage(300, 3), DEFAULTS, 0},
        {"a six-byte character, which the library's reader would loop on for ever", true,
         "[tresselin]\ncolor = \xfd\x9d\x9d\x9d\x9d\x9d\n\xff\x9d\x9d\x9d\x9d\x9d\x9d\x9d = 1\n",
         DEFAULTS, 0},
        {"every key a non-number", true, every_key("banana"), DEFAULTS, 0},
        {"every key a number with junk after it", true, every_key("12abc"), DEFAULTS, 0},
        {"every key empty", true, every_key(""), DEFAULTS, 0},
        {"numbers beyond 32 bits", true, every_key("99999999999999999999"), DEFAULTS, 0},
        {"numbers just beyond 32 bits", true, every_key("2147483648"), DEFAULTS, 0},
        {"the largest 32-bit number", true, every_key("2147483647"), ALL_ARE, INT_MAX},
        {"negative numbers", true, every_key("-5"), ALL_ARE, -5},
        {"the smallest 32-bit number", true, every_key("-2147483648"), ALL_ARE, INT_MIN},
        {"a 10,000-character line before the keys", true,
         "# " + long_line + "\n" + long_line + " = " + long_line + "\n" + every_key("3"), ALL_ARE,
         3},
        {"zero", true, every_key("0"), ALL_ARE, 0},
        {"a size a window can have", true, every_key("1024"), ALL_ARE, 1024},
        {"the largest size", true, every_key("8192"), ALL_ARE, 8192},
        {"just past it", true, every_key("8193"), ALL_ARE, 8193},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        clean_folder();
        if (r.present)
            spit("config.txt", r.text);
        read_config();
        for (const Key &k : int_keys())
            EXPECT_EQ(*k.value, r.expect == DEFAULTS ? k.def : k.expected(r.value)) << k.name;
        EXPECT_STREQ(bg, "blue_angle_swirl.jpg");
        // The player's keys are read the same way and then kept in their ranges.
        const int media_n = read_config_int("player", "media_n", 0);
        const int volume = read_config_int("player", "volume", 255);
        EXPECT_EQ(media_n, r.expect == DEFAULTS ? 0 : r.value);
        EXPECT_EQ(volume, r.expect == DEFAULTS ? 255 : r.value);
        // Reading never writes: the file is as the player left it.
        EXPECT_EQ(r.present, access("config.txt", F_OK) == 0);
        if (r.present) {
            EXPECT_EQ(slurp("config.txt"), r.text);
        }
        EXPECT_TRUE(no_work_copies("."));
        // And a setting changed and saved reads back with every other value as it was.
        EXPECT_TRUE(run_config_input((const uint8_t *)r.text.data(), r.text.size()));
    }
}

// A player's typo is told on the console with the value used instead; a clean file says nothing.
TEST_F(BadInput, ConfigMistakesAreSaid)
{
    struct Row {
        const char *text, *said;
    };
    const Row rows[] = {
        {"[tresselin]\ncolor = abc\n",
         "config.txt: [tresselin] color = \"abc\" is not a number; 8 is used\n"},
        {"[tresselin]\ncolor = -8\n", "config.txt: [tresselin] color = -8 is outside 1..32; 8 is used\n"},
        {"[settings]\nanimation_speed = 0\n",
         "config.txt: [settings] animation_speed = 0 is outside 1..200; 60 is used\n"},
        {"[tresselni]\ncustom_h = -5\n",
         "config.txt: [tresselni] custom_h = -5 is outside 480..8192; 520 is used\n"},
        {"[tresselni]\ncustom_w = 100000\n",
         "config.txt: [tresselni] custom_w = 100000 is outside 640..8192; 648 is used\n"},
        {"[settings]\nms_deal = 1\n# \xfd\xba\xb5\x95\x92\xb3\n",
         "config.txt: 1 line (the first is line 3) held bytes that are not text; they are read "
         "with '?' in their place\n"},
        {"[tresselin]\ncolor = 32\nbg = sunset.jpg\n[settings]\nanimation_speed = 200\n"
         "[tresselni]\ncustom_w = 640\ncustom_h = 8192\n",
         ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        clean_folder();
        spit("config.txt", r.text);
        ::testing::internal::CaptureStdout();
        read_config();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), r.said);
    }
}

TEST_F(BadInput, ConfigSectionsTwice)
{
    // The library looks a key up from the top: the first of two sections of one name answers,
    // and a key only the second one holds is still found. A save keeps both sections.
    spit("config.txt", "[settings]\nanimation_speed = 5\n[tresselin]\ncolor = 16\n"
                       "[settings]\nanimation_speed = 9\nalrand_deal = 1\n");
    read_config();
    EXPECT_EQ(animation_speed, 5);
    EXPECT_EQ(alrand_deal, 1);
    EXPECT_EQ(color, 16);
    set_config_int("settings", "animation", 0);
    save_config();
    const std::string saved = slurp("config.txt");
    EXPECT_NE(saved.find("animation_speed = 9"), std::string::npos) << saved;
    read_config();
    EXPECT_EQ(animation_speed, 5);
    EXPECT_EQ(animation, 0);
}

TEST_F(BadInput, ConfigSectionsWithoutBlankLines)
{
    // The library adds a missing key where its section's block ends, at the next blank line:
    // without blank lines a click in Options would land in the section after, and be lost.
    struct Row {
        const char *what, *text;
    };
    const Row rows[] = {
        {"an empty section right before the next", "[settings]\n[tresselin]\ncolor = 32\n"},
        {"sections packed together", "[tresselin]\ncolor = 32\n[settings]\nms_deal = 1\n"
                                     "[tresselni]\ncustom_w = 800\n"},
        {"line ends of another system",
         "[settings]\r\nms_deal = 1\r\n[tresselin]\r\ncolor = 32\r\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        spit("config.txt", r.text);
        read_config();
        set_config_int("settings", "animation", 0);
        set_config_int("settings", "animation_speed", 77);
        save_config();
        read_config();
        EXPECT_EQ(animation, 0);
        EXPECT_EQ(animation_speed, 77);
        EXPECT_EQ(color, 32);
        EXPECT_EQ(ms_deal, 1);
    }
}

TEST_F(BadInput, ConfigNames)
{
    struct Row {
        const char *what;
        std::string value;
        const char *expect;
    };
    const Row rows[] = {
        {"a 10,000-character picture name", std::string(10000, 'p') + ".jpg",
         "blue_angle_swirl.jpg"},
        {"an empty picture name", "", "blue_angle_swirl.jpg"},
        {"a name of 79 characters fits", std::string(75, 'q') + ".jpg", nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        spit("config.txt", "[tresselin]\nbg = " + r.value + "\ncolor = 32\n");
        read_config();
        EXPECT_STREQ(bg, r.expect ? r.expect : r.value.c_str());
        EXPECT_EQ(color, 32) << "the keys after it are still read";
    }
}

TEST_F(BadInput, ConfigFileConditions)
{
    // A folder where the file should be: defaults, and a save leaves the folder alone.
    ASSERT_EQ(mkdir("config.txt", 0755), 0);
    read_config();
    EXPECT_EQ(color, 8);
    set_config_int("settings", "animation", 0);
    save_config();
    struct stat st;
    ASSERT_EQ(stat("config.txt", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(no_work_copies("."));
    rmdir("config.txt");

    // Megabytes of something else under the name: not read, and never replaced.
    const std::string big = "[settings]\nanimation_speed = 9\n" + garbage(2 << 20, 11);
    spit("config.txt", big);
    read_config();
    EXPECT_EQ(animation_speed, 20);
    set_config_int("settings", "animation", 0);
    save_config();
    EXPECT_EQ(slurp("config.txt"), big);

    // The last line counts without its line end.
    spit("config.txt", "[settings]\nanimation_speed = 4");
    read_config();
    EXPECT_EQ(animation_speed, 4);

    // A work copy left behind by a run killed while saving, cut short: config.txt is the truth.
    spit("config.txt", "[settings]\nanimation_speed = 33\n");
    spit("config.txt.tmp", "[settings]\nanimation_spe");
    read_config();
    EXPECT_EQ(animation_speed, 33);
    EXPECT_TRUE(no_work_copies("."));

    // Nothing changed: nothing written, not even the same bytes again.
    const std::string before = slurp("config.txt");
    struct stat st1, st2;
    ASSERT_EQ(stat("config.txt", &st1), 0);
    save_config();
    ASSERT_EQ(stat("config.txt", &st2), 0);
    EXPECT_EQ(st1.st_ino, st2.st_ino) << "the file was replaced without a change";

    // A change: the file is replaced whole, comments kept, and the save works from any folder.
    spit("config.txt", "# the player's own note\n[settings]\nanimation_speed = 33\n");
    read_config();
    set_config_int("settings", "animation_speed", 44);
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    enter_dir(dir + "/elsewhere");
    save_config();
    enter_dir(dir);
    const std::string after = slurp("config.txt");
    EXPECT_NE(after.find("# the player's own note"), std::string::npos) << after;
    EXPECT_NE(after.find("animation_speed = 44"), std::string::npos) << after;
    EXPECT_NE(access("elsewhere/config.txt", F_OK), 0);
    EXPECT_TRUE(no_work_copies("."));

    // A full disk at the save (the library's own writer would say nothing and leave an empty
    // file): config.txt keeps its last version, the console says so once, and the changes are
    // saved once there is room again.
    set_config_int("settings", "animation_speed", 55);
    ::testing::internal::CaptureStdout();
    {
        FullDisk full;
        save_config();
        set_config_int("settings", "animation_speed", 56);
        save_config();
    }
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(slurp("config.txt"), after);
    EXPECT_TRUE(no_work_copies("."));
    const std::string failed = "config.txt could not be written";
    const size_t first = said.find(failed);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("could not be written", first + failed.size()), std::string::npos)
        << "said once: " << said;
    save_config();
    EXPECT_NE(slurp("config.txt").find("animation_speed = 56"), std::string::npos);
    EXPECT_NE(slurp("config.txt").find("# the player's own note"), std::string::npos);
}

// ---- statistics.fyl -----------------------------------------------------------------------

std::string le32(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        for (int b = 0; b < 4; b++)
            out += (char)((unsigned)v >> (8 * b));
    return out;
}

// The file as the game writes it: the bytes packed by the library.
void write_packed(const char *path, const std::string &bytes)
{
    PACKFILE *f = pack_fopen(path, "wp");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        pack_fwrite(bytes.data(), (long)bytes.size(), f);
    pack_fclose(f);
}

std::vector<int> fields(const GameStats &s)
{
    return {s.finished, s.wins, s.losses, s.best_win_streak, s.best_loss_streak, s.streak,
            s.last_result};
}

TEST_F(BadInput, StatisticsFile)
{
    const std::vector<int> fresh = {1, 0, 0, 0, 0, 0, -1};
    const std::vector<int> first_win = {1, 1, 0, 1, 0, 1, 1};
    const std::vector<int> first_loss = {1, 0, 1, 0, 1, -1, 0};
    const int M = INT_MAX;
    struct Row {
        const char *what;
        bool packed;               // packed by the library, as the game writes it
        std::string bytes;
        bool damaged;              // set aside as statistics.fyl.bad, a fresh record started
        std::vector<int> started;  // the record after loading and the start-up count
        bool win;                  // the next counted game
        std::vector<int> counted;  // the record after it
    };
    const Row rows[] = {
        {"empty", false, "", true, fresh, true, first_win},
        {"1 byte", false, "s", true, fresh, true, first_win},
        {"not a packfile", false, garbage(200, 5), true, fresh, false, first_loss},
        {"a record not packed", false, le32({1, 5, 5, 2, 2, 1, 1}), true, fresh, true, first_win},
        {"the signature and nothing after it", false, "slh!", true, fresh, true, first_win},
        {"a cut packed file", false, "slh!\xff\x01\x00", true, fresh, true, first_win},
        {"27 bytes: no whole record", true, le32({1, 9, 9, 9, 9, 9, 1}).substr(0, 27), true,
         fresh, true, first_win},
        {"29 bytes: a record and a byte", true, le32({1, 4, 3, 2, 1, 2, 1}) + "z", false,
         {1, 4, 3, 2, 1, 2, 1}, true, {1, 5, 3, 3, 1, 3, 1}},
        {"two records: the last one", true,
         le32({1, 1, 1, 1, 1, 1, 1}) + le32({1, 7, 8, 3, 4, -2, 0}), false,
         {1, 7, 8, 3, 4, -2, 0}, false, {1, 7, 9, 3, 4, -3, 0}},
        {"negative counts", true, le32({1, -5, -7, -1, -2, -3, 0}), true, fresh, true, first_win},
        {"a last result of 42", true, le32({1, 3, 3, 3, 3, 3, 42}), true, fresh, true, first_win},
        {"counts at INT_MAX: a win", true, le32({1, M, M, M, M, M, 1}), false,
         {1, M, M, M, M, M, 1}, true, {1, M, M, M, M, M, 1}},
        {"counts at INT_MAX: a loss", true, le32({1, M, M, M, M, M, 1}), false,
         {1, M, M, M, M, M, 1}, false, {1, M, M, M, M, -1, 0}},
        {"a losing streak at INT_MIN", true, le32({1, 0, M, 0, M, INT_MIN, 0}), true, fresh,
         false, first_loss},
        {"a losing streak at its longest", true, le32({1, 0, M, 0, M, -M, 0}), false,
         {1, 0, M, 0, M, -M, 0}, false, {1, 0, M, 0, M, -M, 0}},
        {"a game left pending with losses at INT_MAX", true, le32({0, 0, M, 0, M, -M, 0}), false,
         {1, 0, M, 0, M, -M, 0}, true, {1, 1, M, 1, M, 1, 1}},
        {"a streak that disagrees with the last result", true, le32({1, 3, 3, 3, 3, -3, 1}),
         true, fresh, true, first_win},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        clean_folder();
        if (r.packed)
            write_packed(STATS_FILE, r.bytes);
        else
            spit(STATS_FILE, r.bytes);
        const std::string before = slurp(STATS_FILE);
        ::testing::internal::CaptureStdout();
        load_stats();
        const std::string said = ::testing::internal::GetCapturedStdout();
        count_unfinished_game();
        EXPECT_EQ(fields(game_stats), r.started);
        EXPECT_EQ(access("statistics.fyl.bad", F_OK) == 0, r.damaged);
        EXPECT_EQ(said.find("statistics.fyl.bad") != std::string::npos, r.damaged) << said;
        if (r.damaged) {
            EXPECT_EQ(slurp("statistics.fyl.bad"), before) << "the damaged file is kept whole";
        }
        special_deal = 0;
        record_deal_start();
        cards_left = r.win ? 0 : 30;
        if (r.win)
            game_stats.finished = 1;
        record_result();
        EXPECT_EQ(fields(game_stats), r.counted);
        // What memory holds is what the file holds, and the temporary file is gone.
        load_stats();
        EXPECT_EQ(fields(game_stats), r.counted);
        EXPECT_TRUE(no_work_copies("."));
    }
}

TEST_F(BadInput, StatisticsFileIsAFolder)
{
    ASSERT_EQ(mkdir(STATS_FILE, 0755), 0);
    load_stats();
    EXPECT_EQ(fields(game_stats), (std::vector<int>{1, 0, 0, 0, 0, 0, -1}));
    cards_left = 0;
    record_result();   // cannot be written: memory keeps the count, the folder stays
    wait_for_pending_writes();
    EXPECT_EQ(game_stats.wins, 1);
    struct stat st;
    ASSERT_EQ(stat(STATS_FILE, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(no_work_copies("."));
    rmdir(STATS_FILE);
}

} // namespace
