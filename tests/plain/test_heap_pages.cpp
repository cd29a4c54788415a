// SPDX-License-Identifier: MIT
// The heap's page behaviour at start-up: how many page faults the datafile's blocks, a JPEG
// decoder's sparse tables and the screen's shared segment cost. It is the C library's
// allocator that is under test here, so this binary is built without the sanitizers, whose
// own allocator ignores the library's settings. Each case runs in a child process of its own,
// so that one case's warm pages never serve the next.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t PAGE = 4096;

long minor_faults()
{
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

// Runs setup, then measured, in a fresh child; the faults taken by measured alone.
long faults_in_child(const std::function<void()> &setup, const std::function<void()> &measured)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setup();
        const long before = minor_faults();
        measured();
        const long taken = minor_faults() - before;
        (void)!write(fds[1], &taken, sizeof taken);
        _exit(0);
    }
    close(fds[1]);
    long taken = -1;
    if (read(fds[0], &taken, sizeof taken) != static_cast<ssize_t>(sizeof taken))
        taken = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? taken : -1;
}

// A datafile's worth of card pictures: seventy 71 x 96 bitmaps at four bytes a pixel, each
// written whole as the loader does.
void load_seventy_cards()
{
    std::vector<void *> cards;
    for (int i = 0; i < 70; i++) {
        void *c = malloc(71 * 96 * 4 + 96 * sizeof(void *));
        memset(c, i, 71 * 96 * 4 + 96 * sizeof(void *));
        cards.push_back(c);
    }
    for (void *c : cards)
        free(c);
}

// A decoder's zeroed tables: eight of 1 MiB, of which it reads a few bytes.
void sparse_tables()
{
    std::vector<unsigned char *> tables;
    for (int i = 0; i < 8; i++)
        tables.push_back(static_cast<unsigned char *>(calloc(1 << 20, 1)));
    unsigned sum = 0;
    for (unsigned char *t : tables)
        sum += t[12345];
    if (sum != 0)
        _exit(3);   // calloc must still give zeros
    for (unsigned char *t : tables)
        free(t);
}

}   // namespace

TEST(HeapPages, PrefaultedHeapServesTheDatafilesBlocksWithoutFaults)
{
    const long cold = faults_in_child([] { keep_big_blocks_in_heap(); }, load_seventy_cards);
    const long warm = faults_in_child(
        [] {
            keep_big_blocks_in_heap();
            prefault_heap(2 << 20);
        },
        load_seventy_cards);
    // 1.9 MB of fresh pages is about 470 faults; prefaulted, a handful at most.
    EXPECT_GT(cold, 400);
    EXPECT_GE(warm, 0);
    EXPECT_LT(warm, 20);
}

TEST(HeapPages, PrefaultDoesNothingWithoutTheHeapSetting)
{
    // Left to the library's defaults, a 2 MB block would be a mapping of its own, given back
    // at once: the pages would not stay for the loader.
    const long cold = faults_in_child([] { prefault_heap(2 << 20); }, load_seventy_cards);
    EXPECT_GT(cold, 400);
}

TEST(HeapPages, SparseZeroedTablesCostOnlyTheirTouchedPagesWhileFresh)
{
    struct Case {
        const char *when;
        int decoded_before;   // decodes whose tables went back to the heap
        long heap_at_least;   // faults when the tables come from the heap
    };
    // From the heap, calloc clears what it hands out unless the pages came from the system
    // just now: a first decode clears part of its 8 MB, a later one reuses freed tables and
    // clears all of them (2,048 pages).
    const Case cases[] = {{"first decode", 0, 150}, {"a later decode", 1, 1500}};
    auto fresh_decode = [] {
        FreshMappedBlocks scope;
        sparse_tables();
    };
    for (const Case &c : cases) {
        // Each way of decoding is compared with the earlier decodes done the same way.
        auto after_earlier = [&](const std::function<void()> &decode) {
            return faults_in_child(
                [&] {
                    keep_big_blocks_in_heap();
                    for (int i = 0; i < c.decoded_before; i++)
                        decode();
                },
                decode);
        };
        const long in_heap = after_earlier(sparse_tables);
        const long fresh = after_earlier(fresh_decode);
        EXPECT_GT(in_heap, c.heap_at_least) << c.when;
        EXPECT_GE(fresh, 0) << c.when;
        EXPECT_LT(fresh, 40) << c.when;
    }
}

TEST(HeapPages, AfterTheScopeAWindowsBitmapReusesWarmPages)
{
    // A window's 1.9 MB bitmap, made, freed and made again after a picture was decoded: the
    // second one must come from the heap's warm pages, not a fresh mapping.
    const long again = faults_in_child(
        [] {
            keep_big_blocks_in_heap();
            { FreshMappedBlocks scope; sparse_tables(); }
            void *first = malloc(1920000);
            memset(first, 1, 1920000);
            free(first);
        },
        [] {
            void *second = malloc(1920000);
            memset(second, 2, 1920000);
            free(second);
        });
    EXPECT_GE(again, 0);
    EXPECT_LT(again, 20);
}

TEST(SharedSegment, AttachedWritableSegmentIsInAtOnce)
{
    const size_t size = 256 * PAGE;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    ASSERT_GE(id, 0) << strerror(errno);
    void *at = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);   // gone once detached, whatever the test does
    ASSERT_NE(at, reinterpret_cast<void *>(-1)) << strerror(errno);
    std::vector<unsigned char> resident(size / PAGE);
    ASSERT_EQ(mincore(at, size, resident.data()), 0);
    int in = 0;
    for (unsigned char r : resident)
        in += r & 1;
    EXPECT_EQ(in, static_cast<int>(size / PAGE));
    // And it is the segment itself: what is written is there.
    static_cast<unsigned char *>(at)[size - 1] = 0x5a;
    EXPECT_EQ(static_cast<unsigned char *>(at)[size - 1], 0x5a);
    EXPECT_EQ(shmdt(at), 0);
}

TEST(SharedSegment, AttachPassesFlagsAndFailuresOnUnchanged)
{
    const int id = shmget(IPC_PRIVATE, 4 * PAGE, IPC_CREAT | 0600);
    ASSERT_GE(id, 0) << strerror(errno);
    void *writer = shmat(id, nullptr, 0);
    ASSERT_NE(writer, reinterpret_cast<void *>(-1));
    strcpy(static_cast<char *>(writer), "segment");
    void *reader = shmat(id, nullptr, SHM_RDONLY);
    shmctl(id, IPC_RMID, nullptr);
    ASSERT_NE(reader, reinterpret_cast<void *>(-1)) << strerror(errno);
    EXPECT_STREQ(static_cast<const char *>(reader), "segment");
    EXPECT_EQ(shmdt(reader), 0);
    EXPECT_EQ(shmdt(writer), 0);

    errno = 0;
    EXPECT_EQ(shmat(-1, nullptr, 0), reinterpret_cast<void *>(-1));
    EXPECT_EQ(errno, EINVAL);
}
