// SPDX-License-Identifier: MIT
// platform/heap.cpp -- the heap's thresholds and bulk page requests, in glibc terms.
#include "platform/heap.h"

#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <sys/shm.h>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace {

constexpr int BIG_BLOCK = 4 << 20;        // a screen-sized bitmap is 1.9 MB
constexpr int TRIM_AT = 8 << 20;          // free memory at the top the heap keeps
constexpr int MAPPED_FROM = 128 << 10;    // the C library's own default
bool big_blocks_in_heap = false;

}   // namespace

void keep_big_blocks_in_heap()
{
    mallopt(M_MMAP_THRESHOLD, BIG_BLOCK);
    mallopt(M_TRIM_THRESHOLD, TRIM_AT);
    big_blocks_in_heap = true;
}

FreshMappedBlocks::FreshMappedBlocks()
{
    if (big_blocks_in_heap)
        mallopt(M_MMAP_THRESHOLD, MAPPED_FROM);
}

FreshMappedBlocks::~FreshMappedBlocks()
{
    if (big_blocks_in_heap)
        mallopt(M_MMAP_THRESHOLD, BIG_BLOCK);
}

void populate_pages(void *from, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = 4096;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)bytes;
#endif
}

void prefault_heap(size_t bytes)
{
    // Carved from the heap's top and given straight back, the block's pages stay in the heap
    // (the trim limit is above it) for the allocations that follow.
    if (!big_blocks_in_heap || bytes == 0 || bytes >= static_cast<size_t>(BIG_BLOCK))
        return;
    void *block = malloc(bytes);
    if (!block)
        return;
    populate_pages(block, bytes);
    free(block);
}

extern "C" void *shmat(int id, const void *address, int flags)
{
    using Attach = void *(*)(int, const void *, int);
    static const Attach attach = reinterpret_cast<Attach>(dlsym(RTLD_NEXT, "shmat"));
    if (!attach) {
        errno = ENOSYS;
        return reinterpret_cast<void *>(-1);
    }
    void *at = attach(id, address, flags);
    shmid_ds segment;
    if (at != reinterpret_cast<void *>(-1) && !(flags & SHM_RDONLY) &&
        shmctl(id, IPC_STAT, &segment) == 0)
        populate_pages(at, segment.shm_segsz);
    return at;
}
