// SPDX-License-Identifier: MIT
// One game a start folder: the lock is held for the run, refused to a second holder, and
// lets go when its holder moves on.
#include "platform/folder_lock.h"

#include "support/headless.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// What another process sees: a lock of its own on the file, given or refused at once.
bool another_can_lock(const std::string &folder)
{
    const int fd = open((folder + "/" + FOLDER_LOCK_FILE).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;   // no file: nothing holds it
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
    EXPECT_EQ(lock_start_folder((a + "/missing").c_str()), FolderLock::unavailable)
        << "a folder that cannot hold the file guards nothing and refuses nothing";
    EXPECT_FALSE(another_can_lock(b)) << "a failed attempt keeps the lock it had";
    for (const std::string &d : {a, b})
        EXPECT_EQ(system(("rm -rf '" + d + "'").c_str()), 0);
}
