// SPDX-License-Identifier: MIT
// Nothing half-written: the real game plays a scripted session (deals, abandoned games, the
// Options dialog clicked over and over) and is killed with SIGKILL at a random moment, 100
// times in one start folder. Its writes are slowed to a byte at a time by a preloaded shim
// (tests/robust/slow_write_shim.c), so many kills land inside one. After every kill each file
// it keeps must be a version it could have written -- the old one or a new one -- and the
// next start must read them.
#include "support/e2e.h"

#include <allegro.h>
#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The shipped layout: 800 x 600 with the bars; dialogs centred.
constexpr int QUESTION_X = 240, QUESTION_Y = 245;             // the confirmation
constexpr int YES_X = QUESTION_X + 80 + 37, YES_Y = QUESTION_Y + 70 + 12;
constexpr int OPTIONS_X = 286, OPTIONS_Y = 223;               // the Options window
constexpr int ROW_X = OPTIONS_X + 60;
constexpr int MS_ROW_Y = OPTIONS_Y + 32 + 12, ALRAND_ROW_Y = OPTIONS_Y + 58 + 12;
constexpr int ANIMATION_ROW_Y = OPTIONS_Y + 94 + 9;
constexpr int ASIDE_X = 20, ASIDE_Y = 300;
constexpr int CARD_X = 80 + 35, CARD_Y = 160 + 3;   // the first cascade's top card
constexpr int RUNS = 100;
const Rgb BLACK{0, 0, 0}, WHITE{255, 255, 255}, TITLE_TOP{210, 210, 210};

class CrashSafetyE2E : public E2eTest {};

// A dialog at (x, y): its outline corner and its title bar's top line.
bool dialog_at(const GameRun &run, int x, int y)
{
    return run.at(x, y) == BLACK && run.at(x + 10, y + 3) == TITLE_TOP;
}

// section.key -> value, or empty with `why` set when a line is not one the library writes.
std::map<std::string, std::string> parse_config(const std::string &text, std::string &why)
{
    std::map<std::string, std::string> keys;
    if (text.empty() || text.back() != '\n') {
        why = "cut short: the file does not end with a line end";
        return {};
    }
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']') {
                why = "broken section line: " + line;
                return {};
            }
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos) {
            why = "broken line: " + line;
            return {};
        }
        keys[section + "." + line.substr(0, eq)] = line.substr(eq + 3);
    }
    return keys;
}

// A version the session can produce: every key of the first version still there; the keys
// Options writes hold one of their values, the generators exactly one chosen; the rest as
// they were.
::testing::AssertionResult config_whole(const std::string &text,
                                        const std::map<std::string, std::string> &first)
{
    std::string why;
    const auto keys = parse_config(text, why);
    if (!why.empty())
        return ::testing::AssertionFailure() << why << "\n---\n" << text;
    for (const auto &kv : first) {
        const auto it = keys.find(kv.first);
        if (it == keys.end())
            return ::testing::AssertionFailure() << kv.first << " is missing\n---\n" << text;
        const std::string &k = kv.first, &v = it->second;
        if (k == "settings.ms_deal" || k == "settings.alrand_deal" || k == "settings.animation") {
            if (v != "0" && v != "1")
                return ::testing::AssertionFailure() << k << " = " << v;
        } else if (v != kv.second) {
            return ::testing::AssertionFailure() << k << " = " << v << ", was " << kv.second;
        }
    }
    if (keys.at("settings.ms_deal") == keys.at("settings.alrand_deal"))
        return ::testing::AssertionFailure() << "both or neither generator chosen";
    return ::testing::AssertionSuccess();
}

// The session loses every game it deals, so a whole record says: no wins, every loss in one
// streak. Losses never go back.
::testing::AssertionResult stats_whole(const std::string &path, int &losses)
{
    PACKFILE *f = pack_fopen(path.c_str(), "rp");
    if (!f)
        return ::testing::AssertionFailure() << "not a packed file";
    unsigned char b[64];
    const long n = pack_fread(b, sizeof b, f);
    pack_fclose(f);
    if (n != 28)
        return ::testing::AssertionFailure() << n << " bytes instead of one 28-byte record";
    int v[7];
    for (int i = 0; i < 7; i++)
        v[i] = (int)((unsigned)b[4 * i] | (unsigned)b[4 * i + 1] << 8 |
                     (unsigned)b[4 * i + 2] << 16 | (unsigned)b[4 * i + 3] << 24);
    const int finished = v[0], wins = v[1], lost = v[2], best_win = v[3], best_loss = v[4],
              streak = v[5], last = v[6];
    const bool fresh = lost == 0 && streak == 0 && last == -1 && best_loss == 0;
    const bool losing = lost > 0 && streak == -lost && last == 0 && best_loss == lost;
    if ((finished != 0 && finished != 1) || wins != 0 || best_win != 0 || !(fresh || losing) ||
        lost < losses)
        return ::testing::AssertionFailure()
               << "record " << finished << " " << wins << " " << lost << " " << best_win << " "
               << best_loss << " " << streak << " " << last << " after " << losses << " losses";
    losses = lost;
    return ::testing::AssertionSuccess();
}

void session(GameRun &run, const std::atomic<bool> &stop)
{
    // Each step waits for the window it needs; the kill ends any wait at once.
    auto until = [&](const std::function<bool()> &shown) {
        return run.wait_shown([&] { return stop || shown(); }) && !stop;
    };
    while (!stop) {
        const bool game_on = run.shoot() && run.at(CARD_X, CARD_Y) == WHITE;
        run.key("F2");   // a deal, or the question about the game on the table
        if (game_on) {
            if (!until([&] { return dialog_at(run, QUESTION_X, QUESTION_Y); }))
                continue;
            run.click(YES_X, YES_Y);   // yes, abandon it: a loss and a new deal
        }
        run.move(ASIDE_X, ASIDE_Y);
        run.key("F5");
        if (!until([&] { return dialog_at(run, OPTIONS_X, OPTIONS_Y); }))
            continue;
        for (int i = 0; i < 2 && !stop; i++) {
            run.click(ROW_X, ANIMATION_ROW_Y);   // each click writes config.txt at once
            run.click(ROW_X, ALRAND_ROW_Y);
            run.click(ROW_X, MS_ROW_Y);
        }
        run.key("Escape");   // closing writes the speed
        until([&] { return !dialog_at(run, OPTIONS_X, OPTIONS_Y); });
    }
}

std::string build_shim()
{
    const std::string so = std::string(BUILD_DIR) + "/slow_write_shim.so";
    const std::string src = std::string(TEST_DATA_DIR) + "/../robust/slow_write_shim.c";
    if (run_cmd("cc -shared -fPIC -O1 -o '" + so + "' '" + src + "' -ldl") != 0)
        return "";
    return so;
}

TEST_F(CrashSafetyE2E, KilledAtRandomEveryFileIsOldOrNew)
{
    headless_library();   // packfiles for reading the statistics
    const std::string shim = build_shim();
    ASSERT_FALSE(shim.empty()) << "cannot build the write shim";
    const std::string shipped = read_text(GAME_DIR "/config.txt");
    std::string why;
    const auto first = parse_config(shipped, why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_TRUE(first.count("settings.animation") && first.count("settings.ms_deal"));

    GameRun run(shipped);
    const std::string dir = run.folder();
    // The shim goes before the sanitizer's runtime; tell it that is meant.
    const std::vector<std::string> env = {"LD_PRELOAD=" + shim,
                                          "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};
    std::mt19937 rng(20240613);
    int losses = 0, killed_in_start = 0, config_writes_seen = 0;
    std::string last_config = shipped;
    for (int i = 0; i < RUNS; i++) {
        SCOPED_TRACE("run " + std::to_string(i));
        if (rng() % 5 == 0) {
            // Now and then during start-up, where a pending game is counted and written.
            run.launch(env);
            run.pause((int)(rng() % 1500));
            run.wait_exit(0);   // SIGKILL, now
            killed_in_start++;
        } else {
            ASSERT_TRUE(run.start(env)) << run.output();
            std::atomic<bool> stop{false};
            std::thread player([&] { session(run, stop); });
            run.pause(200 + (int)(rng() % 3000));
            run.wait_exit(0);   // SIGKILL, now
            stop = true;
            player.join();
        }
        const std::string config = read_text(dir + "/config.txt");
        ASSERT_TRUE(config_whole(config, first));
        if (config != last_config)
            config_writes_seen++;
        last_config = config;
        if (run.file_exists("statistics.fyl")) {
            ASSERT_TRUE(stats_whole(dir + "/statistics.fyl", losses));
        }
    }
    EXPECT_GT(config_writes_seen, 10) << "the session hardly reached the Options dialog";
    EXPECT_GT(losses, 10) << "the session hardly dealt";

    // And the next ordinary start reads what the kills left.
    ASSERT_TRUE(run.start()) << run.output();
    run.alt_x();
    EXPECT_EQ(run.wait_exit(20), 0);
    EXPECT_TRUE(config_whole(read_text(dir + "/config.txt"), first));
    EXPECT_TRUE(stats_whole(dir + "/statistics.fyl", losses));
    std::printf("[ crash safety ] %d kills (%d during start-up), %d config versions, %d losses\n",
                RUNS, killed_in_start, config_writes_seen, losses);
}

}   // namespace
