// SPDX-License-Identifier: MIT
// platform/heap.h -- how the C library's heap hands out memory, and asking for pages in bulk.
//
// On a virtual machine every first touch of a fresh page is a trip through the hypervisor
// (about ten microseconds here); asking for a run of pages in one call costs a fraction of
// that a page. Start-up touches a few megabytes of fresh memory, so where it goes matters.
// Called from the video floor at start-up and around picture decoding; nothing here draws.
#pragma once
#include <cstddef>

// From now on big blocks (work bitmaps, window bitmaps) stay in the heap when freed, so a
// window opened again reuses warm pages instead of fresh ones. Called once, before the work
// bitmaps are made.
void keep_big_blocks_in_heap();

// While one of these lives, blocks of 128 KiB and more are mapped on their own, as the C
// library does by default. A decoder that asks for large zeroed tables and touches only part
// of them (the JPEG decoder's coefficient and row buffers) then gets zero pages from the
// system instead of heap memory it must clear. A block that free heap memory can serve still
// comes from the heap, so every such decoder runs inside one of these: then no earlier
// decode's tables are left waiting in the heap. Not for use across threads' work.
class FreshMappedBlocks {
public:
    FreshMappedBlocks();
    ~FreshMappedBlocks();
    FreshMappedBlocks(const FreshMappedBlocks &) = delete;
    FreshMappedBlocks &operator=(const FreshMappedBlocks &) = delete;
};

// Brings in the pages of [from, from + bytes) that lie wholly inside it, in one call.
void populate_pages(void *from, size_t bytes);

// The next `bytes` of heap memory handed out (up to the big-block limit) come from pages
// already in: for a loader about to allocate many small blocks, such as the datafile's
// pictures. Does nothing when keep_big_blocks_in_heap has not been called.
void prefault_heap(size_t bytes);

// The X11 driver shares the screen's image with the server through a memory segment, which
// the library clears the moment the mode is set: without help, a fault for each of its pages.
// This module answers the C library's `shmat` for the whole program, passing every call on
// unchanged and then bringing the attached segment's pages in with one call.
