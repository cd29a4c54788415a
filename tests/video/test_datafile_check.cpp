// SPDX-License-Identifier: MIT
// The datafile check: the game's own datafiles pass whole and fail at every cut, so the
// library's loader (which follows a cut file into a null pointer) never sees a damaged one.
#include "support/headless.h"

#include "video/datafile_check.h"

#include <allegro.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DatafileCheck, WholeFilesPassAndEveryCutFails)
{
    headless_library();
    const std::string dir = make_temp_dir("datacheck");
    ASSERT_FALSE(dir.empty());
    const std::string cut = dir + "/cut.dat";
    for (const std::string name : {"data.dat", "mplayer/mpdata.dat"}) {
        SCOPED_TRACE(name);
        const std::string whole = slurp(std::string(GAME_DIR) + "/" + name);
        ASSERT_GT(whole.size(), 10000u) << "the built datafile";
        std::ofstream(cut, std::ios::binary) << whole;
        EXPECT_TRUE(datafile_whole(cut.c_str()));
        const size_t n = whole.size();
        std::vector<size_t> cuts = {0, 1, 4, 8, 100, 4096, n - 1};
        for (int tenth = 1; tenth <= 9; tenth++)
            cuts.push_back(n * tenth / 10);
        for (size_t at = 12; at < n; at += n / 97)   // and a sweep of odd places
            cuts.push_back(at);
        for (size_t at : cuts) {
            std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, at);
            EXPECT_FALSE(datafile_whole(cut.c_str())) << "cut at " << at << " of " << n;
        }
    }
    // The same file stored packed (compressed by the library's file layer): read, not sought.
    {
        const std::string whole = slurp(std::string(GAME_DIR) + "/mplayer/mpdata.dat");
        ASSERT_EQ(whole.compare(0, 4, "slh."), 0) << "shipped unpacked";
        const std::string packed_path = dir + "/packed.dat";
        PACKFILE *f = pack_fopen(packed_path.c_str(), F_WRITE_PACKED);
        ASSERT_NE(f, nullptr);
        pack_fwrite(whole.data() + 4, (long)whole.size() - 4, f);
        pack_fclose(f);
        EXPECT_TRUE(datafile_whole(packed_path.c_str()));
        const std::string packed = slurp(packed_path);
        ASSERT_EQ(packed.compare(0, 4, "slh!"), 0);
        for (int tenth = 0; tenth <= 9; tenth++) {
            const size_t at = packed.size() * tenth / 10;
            std::ofstream(cut, std::ios::binary | std::ios::trunc) << packed.substr(0, at);
            EXPECT_FALSE(datafile_whole(cut.c_str())) << "packed, cut at " << at;
        }
        unlink(packed_path.c_str());
    }
    EXPECT_FALSE(datafile_whole((dir + "/missing.dat").c_str()));
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << "slh!" << std::string(5000, 'x');
    EXPECT_FALSE(datafile_whole(cut.c_str())) << "packed, but not a datafile inside";
    unlink(cut.c_str());
    rmdir(dir.c_str());
}

}   // namespace
