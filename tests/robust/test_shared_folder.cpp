// SPDX-License-Identifier: MIT
// A game folder that others can write in: links planted where the writers look are never
// written through, the files read at start are read only when they are regular files, and
// damaged records set aside are all kept.
#include "support/headless.h"

#include "game/stats.h"
#include "platform/write_behind.h"
#include "player/settings.h"
#include "player/state.h"
#include "player/window.h"
#include "video/config.h"

#include <allegro.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_library();
        dir = make_temp_dir("shared");
        ASSERT_FALSE(dir.empty());
        snprintf(start_dir, sizeof start_dir, "%s", dir.c_str());
        ASSERT_EQ(mkdir((dir + "/mplayer").c_str(), 0755), 0);
        outside = make_temp_dir("outside");   // another user's file would be here
        enter_dir(dir);
        alarm(60);   // a start that waits on a FIFO fails here instead of hanging the suite
    }
    void TearDown() override
    {
        alarm(0);
        set_config_file("/nonexistent/none.cfg");
        reset_player_state();
        restore_cwd();
        for (const std::string &d : {dir, outside})
            if (system(("rm -rf '" + d + "'").c_str()) != 0)
                ADD_FAILURE() << "cannot remove " << d;
    }
    std::string dir, outside;
};

// Each of the three files the game keeps, saved as the game saves it.
struct Kept {
    const char *name;   // in the start folder
    void (*save)();
};

void save_statistics()
{
    load_stats();
    write_stats();
    wait_for_pending_writes();
}

void save_settings()
{
    read_config();
    set_config_int("settings", "animation", 0);
    save_config();
}

void save_playlist()
{
    read_config();
    reset_player_state();
    player_state.count = 1;
    snprintf(player_state.entries[0].path, sizeof player_state.entries[0].path, "/music/a.mp3");
    snprintf(player_state.entries[0].name, sizeof player_state.entries[0].name, "a.mp3");
    player_save_settings();
}

const Kept KEPT[] = {
    {"statistics.fyl", save_statistics},
    {"config.txt", save_settings},
    {"mplayer/playlist.als", save_playlist},
};

}   // namespace

// Every name a writer could use, today's and older versions' fixed ones included, holds a link
// to another file the player may write: that file keeps its bytes, and the kept file ends a
// regular file of its own.
TEST_F(SharedFolder, PlantedLinksAreNeverWrittenThrough)
{
    const std::string target = outside + "/private";
    const std::string secret = "root's own file, mode 600\n";
    for (const Kept &k : KEPT) {
        const std::string path = dir + "/" + k.name;
        struct Names {
            const char *why;
            std::vector<std::string> links;
        };
        const Names rows[] = {
            {"the fixed name older versions used", {path + ".tmp"}},
            {"the first work copy names the writer tries",
             {ForeseenWorkNames::work_path(path, 0), ForeseenWorkNames::work_path(path, 1),
              ForeseenWorkNames::work_path(path, 2)}},
            {"the kept file itself", {path}},
        };
        for (const Names &r : rows) {
            SCOPED_TRACE(std::string(k.name) + ": " + r.why);
            const ForeseenWorkNames names(true);
            std::ofstream(target, std::ios::binary) << secret;
            ASSERT_EQ(chmod(target.c_str(), 0600), 0);
            remove(path.c_str());
            for (const std::string &l : r.links)
                ASSERT_EQ(symlink(target.c_str(), l.c_str()), 0) << l;
            k.save();
            EXPECT_EQ(file_bytes(target), secret) << "written through a link";
            struct stat st;
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "saved as a regular file of its own";
            for (const std::string &l : r.links)
                remove(l.c_str());
            remove(path.c_str());
        }
    }
}

// A FIFO (which would hold a plain open for ever) or a link to a device (which would feed
// bytes for ever) in the place of a file read at start: read as missing at once, said in one
// line, and the next save puts a regular file there.
TEST_F(SharedFolder, FilesReadAtStartThatAreNoFiles)
{
    for (const Kept &k : KEPT)
        for (const char *how : {"a FIFO", "a link to /dev/zero"}) {
            SCOPED_TRACE(std::string(k.name) + " as " + how);
            const std::string path = dir + "/" + k.name;
            remove(path.c_str());
            if (how[2] == 'F')
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            else
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            // The playlist is read only when the settings name songs in it.
            if (std::string(k.name) == "mplayer/playlist.als") {
                std::ofstream("config.txt") << "[player]\nmedia_n = 3\n";
            }
            ::testing::internal::CaptureStdout();
            read_config();
            load_stats();
            player_load_settings();
            wait_for_pending_writes();
            const std::string said = ::testing::internal::GetCapturedStdout();
            const std::string line = std::string(k.name) + " is not a regular file";
            const size_t at = said.find(line);
            EXPECT_NE(at, std::string::npos) << said;
            EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said once: " << said;
            k.save();
            struct stat st;
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "replaced by the first save";
            remove(path.c_str());
            remove("config.txt");
        }
}

// The skin, read when SONGBAY is offered, is refused the same way, with SONGBAY's own line.
TEST_F(SharedFolder, ASkinThatIsNoFileIsRefusedAtOnce)
{
    const std::string skin = dir + "/mplayer/mpdata.dat";
    ASSERT_EQ(mkfifo(skin.c_str(), 0600), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(player_files_present());
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                  "SONGBAY IS NOT AVAILABLE: mplayer/mpdata.dat is not a regular file"),
              std::string::npos);
}

// Every damaged record is kept: the newest as statistics.fyl.bad, the ones before it moved on
// to .bad.1, .bad.2 ... up to .bad.9; past ten the oldest goes. The console names the file.
TEST_F(SharedFolder, EveryDamagedRecordIsKept)
{
    for (int n = 0; n < 12; n++) {
        std::ofstream(STATS_FILE, std::ios::binary) << "damaged record " << n;
        ::testing::internal::CaptureStdout();
        load_stats();
        wait_for_pending_writes();
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("kept as statistics.fyl.bad;"), std::string::npos) << said;
    }
    // Twelve damaged records, ten places: records 11 down to 2 are kept, newest first.
    EXPECT_EQ(file_bytes("statistics.fyl.bad"), "damaged record 11");
    for (int k = 1; k <= 9; k++)
        EXPECT_EQ(file_bytes("statistics.fyl.bad." + std::to_string(k)),
                  "damaged record " + std::to_string(11 - k))
            << k;
    EXPECT_NE(access("statistics.fyl.bad.10", F_OK), 0) << "no eleventh place";
}
