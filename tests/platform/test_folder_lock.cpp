// SPDX-License-Identifier: MIT
// One game a start folder: the lock is held for the run, refused to a second holder, and
// lets go when its holder moves on; no file standing in the folder can take it away.
#include "platform/folder_lock.h"

#include "support/headless.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What another process sees: a lock of its own on the folder, given or refused at once.
bool another_can_lock(const std::string &folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;   // no folder: nothing holds it
    const bool got = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return got;
}

}   // namespace

TEST(FolderLock, OneHolderAFolder)
{
    const std::string a = make_temp_dir("lock_a"), b = make_temp_dir("lock_b");
    EXPECT_EQ(lock_start_folder(a.c_str()), FolderLock::held);
    EXPECT_FALSE(another_can_lock(a)) << "held for the run";
    EXPECT_EQ(lock_start_folder(a.c_str()), FolderLock::taken) << "a second start is refused";
    EXPECT_EQ(lock_start_folder(b.c_str()), FolderLock::held);
    EXPECT_TRUE(another_can_lock(a)) << "let go when its holder moved on";
    EXPECT_FALSE(another_can_lock(b));
    errno = 0;
    EXPECT_EQ(lock_start_folder((a + "/missing").c_str()), FolderLock::unavailable);
    EXPECT_EQ(errno, ENOENT) << "the reason is kept for the console";
    EXPECT_FALSE(another_can_lock(b)) << "a failed attempt keeps the lock it had";
    for (const std::string &d : {a, b})
        EXPECT_EQ(system(("rm -rf '" + d + "'").c_str()), 0);
}

// Whatever someone who may write in the folder puts at the name an older lock file had, the
// lock is taken, nothing is made or followed, and a second holder is still refused.
TEST(FolderLock, NoFileInTheFolderDodgesIt)
{
    const std::string outside = make_temp_dir("lock_outside");
    struct Case {
        const char *why;
        void (*plant)(const std::string &at, const std::string &outside);
    };
    const Case cases[] = {
        {"a folder", [](const std::string &at, const std::string &) { mkdir(at.c_str(), 0755); }},
        {"a link to a file that does not exist yet",
         [](const std::string &at, const std::string &o) {
             ASSERT_EQ(symlink((o + "/made-by-the-game").c_str(), at.c_str()), 0);
         }},
        {"a FIFO", [](const std::string &at, const std::string &) { mkfifo(at.c_str(), 0600); }},
        {"a file nobody may read",
         [](const std::string &at, const std::string &) {
             close(open(at.c_str(), O_CREAT | O_WRONLY, 0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const std::string folder = make_temp_dir("lock_planted");
        c.plant(folder + "/tresselin.lock", outside);
        EXPECT_EQ(lock_start_folder(folder.c_str()), FolderLock::held);
        EXPECT_FALSE(another_can_lock(folder));
        EXPECT_EQ(lock_start_folder(folder.c_str()), FolderLock::taken);
        EXPECT_NE(access((outside + "/made-by-the-game").c_str(), F_OK), 0)
            << "nothing made through the link";
        EXPECT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
    }
    EXPECT_EQ(system(("rm -rf '" + outside + "'").c_str()), 0);
}
