// SPDX-License-Identifier: MIT
// Every source file of the tree names its licence in its first lines, so a file copied out of
// the project (or into a distribution's review) carries it along.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path ROOT = fs::path(TEST_DATA_DIR).parent_path().parent_path();

bool is_source(const fs::path &p)
{
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".c" || ext == ".sh" || ext == ".cmake" ||
           p.filename() == "CMakeLists.txt";
}

// The SPDX line is the first line, or the second after a #! line.
bool names_licence(const fs::path &p)
{
    std::ifstream in(p);
    std::string line;
    for (int i = 0; i < 2 && std::getline(in, line); i++) {
        if (line.find("SPDX-License-Identifier: MIT") != std::string::npos)
            return true;
        if (i == 0 && line.rfind("#!", 0) != 0)
            return false;
    }
    return false;
}

}   // namespace

TEST(Licence, EverySourceFileNamesIt)
{
    for (const char *dir : {"app", "assets", "bench", "dialogs", "dist", "fuzz", "game", "gui",
                            "platform", "player", "table", "tests", "tools", "video", "cmake"}) {
        if (!fs::exists(ROOT / dir))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(ROOT / dir)) {
            // data/ folders hold test inputs, not our sources
            if (!e.is_regular_file() || !is_source(e.path()) ||
                e.path().generic_string().find("/data/") != std::string::npos)
                continue;
            EXPECT_TRUE(names_licence(e.path())) << fs::relative(e.path(), ROOT);
        }
    }
}
