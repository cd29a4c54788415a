// The floors of ARCHITECTURE.md, checked against every #include "..." line of the tree: a file
// may include its own folder and lower floors only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path ROOT = fs::path(TEST_DATA_DIR).parent_path().parent_path();

// "| 3 | `video/` | ..." rows of the architecture table.
std::map<std::string, int> read_floors(const fs::path &doc)
{
    std::map<std::string, int> floors;
    std::ifstream in(doc);
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*`([a-z/]+/)`\s*\|)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row))
            floors[m[2]] = std::stoi(m[1]);
    return floors;
}

// The folder a path belongs to: the longest folder of the table it starts with; "" for none.
std::string folder_of(const std::map<std::string, int> &floors, const std::string &path)
{
    std::string best;
    for (const auto &f : floors)
        if (path.compare(0, f.first.size(), f.first) == 0 && f.first.size() > best.size())
            best = f.first;
    return best;
}

struct Violation {
    std::string file, header;
};

std::vector<Violation> upward_includes(const fs::path &root)
{
    const auto floors = read_floors(root / "ARCHITECTURE.md");
    std::vector<Violation> found;
    const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto &f : floors) {
        const fs::path dir = root / f.first;
        if (!fs::exists(dir))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c"))
                continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            const std::string own = folder_of(floors, rel);
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, inc))
                    continue;
                const std::string theirs = folder_of(floors, m[1]);
                if (theirs.empty() || theirs == own)
                    continue;
                if (floors.at(theirs) >= floors.at(own))
                    found.push_back({rel, m[1]});
            }
        }
    }
    return found;
}

}   // namespace

TEST(Floors, TableNamesEveryFolder)
{
    const auto floors = read_floors(ROOT / "ARCHITECTURE.md");
    for (const char *folder : {"platform/", "player/stream/", "video/", "game/", "gui/", "table/",
                               "dialogs/", "player/", "app/"})
        EXPECT_EQ(floors.count(folder), 1u) << folder;
}

TEST(Floors, NoIncludeGoesUp)
{
    for (const Violation &v : upward_includes(ROOT))
        ADD_FAILURE() << v.file << " includes " << v.header << ", which is on a higher floor";
}

// The check itself must bite: a copy of the tree's table with one file that includes upwards.
TEST(Floors, AnUpwardIncludeIsCaught)
{
    const fs::path root = fs::temp_directory_path() / "tresselin_floors_probe";
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "video");
    fs::copy_file(ROOT / "ARCHITECTURE.md", root / "ARCHITECTURE.md");
    std::ofstream(root / "video" / "ok.h") << "#include \"platform/dos_fs.h\"\n";
    std::ofstream(root / "game" / "bad.cpp") << "#include \"game/board.h\"\n"
                                                "#include \"table/render.h\"\n";
    const auto found = upward_includes(root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "game/bad.cpp");
    EXPECT_EQ(found[0].header, "table/render.h");
    fs::remove_all(root);
}
