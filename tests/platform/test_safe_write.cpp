// SPDX-License-Identifier: MIT
// Whole-file writes: a file the game keeps is replaced by a complete new version or stays as
// it was, whatever fails on the way, and no work copy is left behind.
#include "platform/safe_write.h"

#include "support/full_disk.h"
#include "support/headless.h"

#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ssize_t writes_nothing(int, const void *, size_t) { return 0; }
ssize_t interrupted_then_writes(int fd, const void *buf, size_t n)
{
    static bool once = false;
    once = !once;
    if (once) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, buf, n > 3 ? 3 : n);   // a few bytes at a time, as a slow device gives
}

}   // namespace

TEST(SafeWrite, ReplacesWholeOrLeavesTheOldFile)
{
    const std::string dir = make_temp_dir("safe_write");
    const std::string path = dir + "/kept.dat";
    const ForeseenWorkNames names;   // so a folder can stand at every name the writer tries
    const std::string work = ForeseenWorkNames::work_path(path);
    const std::string old_bytes = "the old version\n", new_bytes(10000, 'n');
    struct Case {
        const char *why;
        FileWriteCall call;
        bool work_is_folder;
        bool replaced;
    };
    const Case cases[] = {
        {"a disk that fills during the write", nullptr, false, false},
        {"a write that takes nothing and says no error", writes_nothing, false, false},
        {"a folder at every name the work copy could take", ::write, true, false},
        {"interrupted and short writes: still whole", interrupted_then_writes, false, true},
        {"an ordinary write", ::write, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        std::ofstream(path, std::ios::binary) << old_bytes;
        if (c.work_is_folder) {
            ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
        }
        bool ok;
        if (c.call) {
            file_write_call = c.call;
            ok = write_file_whole(path.c_str(), new_bytes.data(), new_bytes.size());
            file_write_call = ::write;
        } else {
            FullDisk full;
            ok = write_file_whole(path.c_str(), new_bytes.data(), new_bytes.size());
        }
        EXPECT_EQ(ok, c.replaced);
        EXPECT_EQ(slurp(path), c.replaced ? new_bytes : old_bytes);
        struct stat st;
        if (c.work_is_folder) {
            EXPECT_TRUE(stat(work.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << "left alone";
            rmdir(work.c_str());
        } else {
            EXPECT_TRUE(no_work_copies(dir)) << "no work copy left";
        }
    }
    // No file before: a failed first write makes none, and a good one makes it whole.
    remove(path.c_str());
    {
        FullDisk full;
        EXPECT_FALSE(write_file_whole(path.c_str(), "abc", 3));
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(write_file_whole(path.c_str(), "", 0)) << "an empty file is a whole file";
    EXPECT_EQ(slurp(path), "");
    EXPECT_FALSE(write_file_whole((dir + "/no/such/folder/f").c_str(), "x", 1));
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

// The library's packfiles write into the memory file by its name, and truncate it as they
// would a file on disk, so every save starts from nothing.
// Someone who may write in the folder plants links where the writer will look: at the names
// older versions used, at the work copy names it will try, at the kept file itself. Nothing is
// ever written through a link: the file the links point at keeps its bytes, and the kept file
// ends a regular file of its own.
TEST(SafeWrite, APlantedLinkIsNeverWrittenThrough)
{
    const std::string dir = make_temp_dir("planted");
    const std::string path = dir + "/kept.dat", target = dir + "/private";
    const std::string secret = "the player's own file\n", saved = "the new version\n";
    const ForeseenWorkNames names(true);
    struct Case {
        const char *why;
        std::vector<std::string> links;   // each a link to target before the save
    };
    const Case cases[] = {
        {"the fixed name of older versions", {path + ".tmp"}},
        {"the first work copy names the writer tries",
         {ForeseenWorkNames::work_path(path, 0), ForeseenWorkNames::work_path(path, 1),
          ForeseenWorkNames::work_path(path, 2)}},
        {"the kept file itself", {path}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const ForeseenWorkNames again(true);   // the count starts over
        std::ofstream(target, std::ios::binary) << secret;
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        remove(path.c_str());
        for (const std::string &l : c.links)
            ASSERT_EQ(symlink(target.c_str(), l.c_str()), 0) << l;
        EXPECT_TRUE(write_file_whole(path.c_str(), saved.data(), saved.size()));
        EXPECT_EQ(slurp(target), secret) << "written through a link";
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the kept file is a file of its own";
        EXPECT_EQ(slurp(path), saved);
        for (const std::string &l : c.links)
            if (l != path) {
                EXPECT_EQ(lstat(l.c_str(), &st), 0);
                EXPECT_TRUE(S_ISLNK(st.st_mode)) << "left as it was: " << l;
                remove(l.c_str());
            }
    }
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

// A work copy nobody can name in advance: two saves never use the same name.
TEST(SafeWrite, WorkCopyNamesCannotBeForeseen)
{
    const std::string dir = make_temp_dir("unforeseen");
    std::set<std::string> seen;
    for (int i = 0; i < 50; i++) {
        char work[512];
        const int fd = work_copy_open(dir.c_str(), "kept.dat", work, sizeof work, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
        const char *leaf = strrchr(work, '/') + 1;
        EXPECT_TRUE(work_copy_name(leaf)) << leaf;
        EXPECT_TRUE(seen.insert(leaf).second) << "a name came twice: " << leaf;
    }
    EXPECT_EQ(remove_work_copies(dir.c_str()), 50);
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

TEST(SafeWrite, TheLibraryWritesIntoAMemoryFile)
{
    headless_library();
    MemoryFile mem;
    ASSERT_TRUE(mem.open());
    for (const char *text : {"a longer first text\n", "short\n"}) {
        PACKFILE *f = pack_fopen(mem.name(), "w");
        ASSERT_NE(f, nullptr);
        pack_fputs(text, f);
        EXPECT_EQ(pack_fclose(f), 0);
        std::string got;
        ASSERT_TRUE(mem.contents(got));
        EXPECT_EQ(got, text);
    }
    ASSERT_TRUE(mem.replace("given\n"));
    PACKFILE *f = pack_fopen(mem.name(), "r");
    ASSERT_NE(f, nullptr);
    char line[32];
    EXPECT_NE(pack_fgets(line, sizeof line, f), nullptr);
    pack_fclose(f);
    EXPECT_STREQ(line, "given");
}

TEST(SafeWrite, AFailureIsSaidOncePerRunOfFailures)
{
    SaveNotice notice;
    ::testing::internal::CaptureStdout();
    note_save(notice, false, "first run of failures");
    note_save(notice, false, "first run of failures");
    note_save(notice, true, "unused");
    note_save(notice, false, "second could not be written: kept", ENOSPC);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "first run of failures\nsecond could not be written (" +
                  std::string(strerror(ENOSPC)) + "): kept\n");
}
