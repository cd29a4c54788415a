// SPDX-License-Identifier: MIT
// Every input the file fuzzers (tools/fuzz_inputs.sh) ever found, replayed through the same
// harness: each must now pass without a crash, a sanitizer report or a broken promise.
#include "robust/input_harness.h"
#include "support/headless.h"

#include "video/config.h"

#include <allegro.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Harness = bool (*)(const uint8_t *, size_t);

// Reads every fixture file under TEST_DATA_DIR/robust/<target> whole, as raw bytes, and hands them
// to run; each case must return true. When draws is set, a 32-bit headless screen is set up first
// for the harnesses that paint.
void replay(const char *target, Harness run, bool draws = false)
{
    headless_library();
    if (draws) {
        headless_setup(32);
        ASSERT_TRUE(robust_screen_setup());
    }
    const fs::path fixtures = fs::path(TEST_DATA_DIR) / "robust" / target;
    ASSERT_TRUE(fs::is_directory(fixtures)) << fixtures;
    int replayed = 0;
    for (const auto &e : fs::directory_iterator(fixtures)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // Each case runs in its own fresh folder, so files one input makes cannot change how the
        // next one behaves.
        const std::string dir = make_temp_dir("fuzzcase");
        enter_dir(dir);
        EXPECT_TRUE(run(bytes.data(), bytes.size())) << e.path();
        // Points Allegro's config at a path that does not exist before the case's folder is
        // removed.
        set_config_file("/nonexistent/none.cfg");
        restore_cwd();
        fs::remove_all(dir);
        replayed++;
    }
    // Without this count, an empty or misnamed fixture folder would pass having replayed nothing.
    EXPECT_GT(replayed, 0) << "no fixtures in " << fixtures;
}

} // namespace

TEST(FuzzRegression, ConfigFile) { replay("config", run_config_input); }
TEST(FuzzRegression, StatisticsFile) { replay("stats", run_stats_input); }
// Only the playlist and picture harnesses ask for a screen.
TEST(FuzzRegression, PlaylistFile) { replay("playlist", run_playlist_input, true); }
TEST(FuzzRegression, Pictures) { replay("jpeg", run_jpeg_input, true); }
