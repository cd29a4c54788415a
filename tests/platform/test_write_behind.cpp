// SPDX-License-Identifier: MIT
// Writes behind the loop: what is handed over reaches the disk whole, one write at a time, the
// newest version of a file last; a failure is said once and keeps the old file; and an exit()
// with writes still on their way finishes them first.
#include "platform/write_behind.h"

#include "support/full_disk.h"
#include "support/headless.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A version of a file: the same letter throughout, so the first byte of a write names it.
std::string version(char letter, size_t size = 4096) { return std::string(size, letter); }

// The first write of the run waits at a gate until the test opens it, so the test can hand
// over more versions while one is known to be in the writer's hands. Every write records the
// version it carries and how many writes were under way at once.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool writer_waiting = false;
    bool open = false;
    int under_way = 0;
    int most_under_way = 0;
    std::string versions;   // the letter of each write, a letter once per version
};
Gate gate;

ssize_t gated_write(int fd, const void *buf, size_t n)
{
    std::unique_lock<std::mutex> held(gate.lock);
    gate.most_under_way = std::max(gate.most_under_way, ++gate.under_way);
    gate.writer_waiting = true;
    gate.changed.notify_all();
    gate.changed.wait(held, [] { return gate.open; });
    const char letter = static_cast<const char *>(buf)[0];
    if (gate.versions.empty() || gate.versions.back() != letter)
        gate.versions += letter;
    held.unlock();
    const ssize_t put = ::write(fd, buf, n);
    held.lock();
    --gate.under_way;
    return put;
}

// A slow disk: a byte a millisecond.
ssize_t slow_write(int fd, const void *buf, size_t n)
{
    usleep(1000);
    return ::write(fd, buf, n > 0 ? 1 : 0);
}

class WriteBehind : public ::testing::Test {
protected:
    // The exit test's child runs in the parent's folder (below).
    void SetUp() override
    {
        const char *given = getenv("TRESSELIN_BEHIND_DIR");
        dir = given ? given : make_temp_dir("behind");
    }
    void TearDown() override
    {
        wait_for_pending_writes();
        file_write_call = ::write;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    SaveNotice notice;
};

}   // namespace

TEST_F(WriteBehind, AVersionHandedOverIsOnDiskWholeAfterTheWait)
{
    const std::string path = dir + "/kept";
    const std::string bytes = version('k', 3 << 20);   // long enough to be still on its way
    write_file_behind(path.c_str(), bytes, notice, "kept could not be written");
    wait_for_pending_writes();
    EXPECT_EQ(slurp(path), bytes);
    EXPECT_TRUE(no_work_copies(dir)) << "no work copy left";
}

// a0 is in the writer's hands; a1..a9 come meanwhile, each taking the place of the one before,
// and b0 for another file after them: a9 keeps the turn a1 took, so b0 is written last.
TEST_F(WriteBehind, VersionsInARowEndWithTheNewestOnDisk)
{
    const std::string a = dir + "/a", b = dir + "/b";
    gate.writer_waiting = gate.open = false;
    gate.under_way = gate.most_under_way = 0;
    gate.versions.clear();
    file_write_call = gated_write;
    write_file_behind(a.c_str(), version('0'), notice, "a could not be written");
    {
        std::unique_lock<std::mutex> held(gate.lock);
        ASSERT_TRUE(gate.changed.wait_for(held, std::chrono::seconds(60),
                                          [] { return gate.writer_waiting; }))
            << "the writer never started";
    }
    for (char v = '1'; v <= '9'; v++) {
        write_file_behind(a.c_str(), version(v), notice, "a could not be written");
        if (v == '1')
            write_file_behind(b.c_str(), version('B'), notice, "b could not be written");
    }
    {
        std::lock_guard<std::mutex> held(gate.lock);
        gate.open = true;
    }
    gate.changed.notify_all();
    wait_for_pending_writes();
    EXPECT_EQ(slurp(a), version('9')) << "the newest version is the one on disk";
    EXPECT_EQ(slurp(b), version('B'));
    EXPECT_EQ(gate.versions, "09B") << "the waiting versions gave way to the newest, in turn";
    EXPECT_EQ(gate.most_under_way, 1) << "one write at a time";
}

// A run of failures is said once, whether the disk is full or the version could not be made,
// and the old file stays; a write that works ends the run, and the next failure is said again.
TEST_F(WriteBehind, AFailedWriteIsSaidOnceAndTheOldFileKept)
{
    const std::string path = dir + "/kept";
    const char *failed = "kept could not be written";
    write_file_behind(path.c_str(), version('o'), notice, failed);
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run == 0 ? "the first run of failures" : "after a write that worked");
        make_disk_full();
        ::testing::internal::CaptureStdout();
        write_file_behind(path.c_str(), version('x'), notice, failed);
        wait_for_pending_writes();
        write_file_behind(path.c_str(), version('y'), notice, failed);
        fail_file_behind(path.c_str(), notice, failed);
        wait_for_pending_writes();
        const std::string said = ::testing::internal::GetCapturedStdout();
        give_disk_room();
        EXPECT_EQ(said, std::string(failed) + " (" + strerror(ENOSPC) + ")\n") << "with the reason";
        EXPECT_EQ(slurp(path), version(run == 0 ? 'o' : 'n')) << "the old file stays whole";
        EXPECT_TRUE(no_work_copies(dir)) << "no work copy left";
        write_file_behind(path.c_str(), version('n'), notice, failed);
        wait_for_pending_writes();
        EXPECT_EQ(slurp(path), version('n')) << "saved once there is room";
    }
}

// exit() from anywhere, with one version being written on a slow disk and a newer one waiting:
// both are finished before the process goes, and the newer one is what the disk keeps.
TEST_F(WriteBehind, AnExitFinishesTheWritesOnTheirWay)
{
    // The child is this program started afresh, running this test up to the exit: it finds the
    // parent's folder in the environment instead of making its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TRESSELIN_BEHIND_DIR", dir.c_str(), 1);
    const std::string path = dir + "/kept";
    EXPECT_EXIT(
        {
            file_write_call = slow_write;
            write_file_behind(path.c_str(), version('s', 200), notice, "kept: not written");
            write_file_behind(path.c_str(), version('t', 300), notice, "kept: not written");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("TRESSELIN_BEHIND_DIR");
    EXPECT_EQ(slurp(path), version('t', 300));
    EXPECT_TRUE(no_work_copies(dir));
}
