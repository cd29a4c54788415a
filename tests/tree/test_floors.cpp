// SPDX-License-Identifier: MIT
// The floors of ARCHITECTURE.md, checked against every #include "..." line of the tree: a file
// may include its own folder and lower floors only, and the units of one folder (a header and
// its .cpp count as one) never include each other round in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// A unit is a path without its extension: board.h and board.cpp are one.
std::string unit_of(const std::string &path)
{
    return fs::path(path).replace_extension().generic_string();
}

// Each circle of includes between units of one folder, as the units it passes through.
std::vector<std::vector<std::string>> include_circles(const fs::path &root)
{
    const auto floors = read_floors(root / "ARCHITECTURE.md");
    std::map<std::string, std::set<std::string>> edges;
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
            if (own != f.first)
                continue;   // a subfolder with a row of its own is walked as its own folder
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            edges[unit_of(rel)];
            while (std::getline(in, line))
                if (std::regex_search(line, m, inc) && folder_of(floors, m[1]) == own &&
                    unit_of(m[1]) != unit_of(rel))
                    edges[unit_of(rel)].insert(unit_of(m[1]));
        }
    }
    // Tarjan's strongly connected components: every one with more than one unit is a circle.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::vector<std::string>> circles;
    int next = 0;
    std::function<void(const std::string &)> visit = [&](const std::string &v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        on_stack.insert(v);
        for (const std::string &w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (on_stack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v])
            return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            circles.push_back(component);
        }
    };
    std::vector<std::string> units;
    for (const auto &e : edges)
        units.push_back(e.first);
    for (const std::string &u : units)
        if (!index.count(u))
            visit(u);
    return circles;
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

TEST(Floors, NoCircleWithinAFolder)
{
    for (const auto &circle : include_circles(ROOT)) {
        std::string names;
        for (const std::string &u : circle)
            names += " " + u;
        ADD_FAILURE() << "these units include each other round in a circle:" << names;
    }
}

// The circle check must bite too: two units of one folder that include each other, a third
// that only includes them, and a header including its own .cpp's twin, which is no circle.
TEST(Floors, ACircleIsCaught)
{
    const fs::path root = fs::temp_directory_path() / "tresselin_circle_probe";
    fs::remove_all(root);
    fs::create_directories(root / "dialogs");
    fs::copy_file(ROOT / "ARCHITECTURE.md", root / "ARCHITECTURE.md");
    std::ofstream(root / "dialogs" / "dialog.h") << "#include \"gui/modal.h\"\n";
    std::ofstream(root / "dialogs" / "dialog.cpp") << "#include \"dialogs/dialog.h\"\n"
                                                      "#include \"dialogs/options.h\"\n";
    std::ofstream(root / "dialogs" / "options.h") << "#pragma once\n";
    std::ofstream(root / "dialogs" / "options.cpp") << "#include \"dialogs/options.h\"\n"
                                                       "#include \"dialogs/dialog.h\"\n";
    std::ofstream(root / "dialogs" / "statistics.cpp") << "#include \"dialogs/dialog.h\"\n"
                                                          "#include \"dialogs/options.h\"\n";
    const auto circles = include_circles(root);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0], (std::vector<std::string>{"dialogs/dialog", "dialogs/options"}));
    fs::remove_all(root);
}
