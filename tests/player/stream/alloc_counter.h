// SPDX-License-Identifier: MIT
// tests/player/stream/alloc_counter.h -- counts every heap allocation in the process between
// alloc_counter_start() and alloc_counter_stop(), decoder library and C++ new included.
//
// Include it from exactly one source file per program: without a sanitizer it defines malloc and
// its relatives for the whole program (glibc lets the program supply them; these count and pass on
// to glibc's own). Under AddressSanitizer, which owns malloc, it uses the sanitizer's hook instead.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOC_COUNTER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ALLOC_COUNTER_ASAN 1
#endif

namespace alloc_counter_detail {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
inline void note()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
}   // namespace alloc_counter_detail

#ifdef ALLOC_COUNTER_ASAN
// Declared here because GCC does not ship the sanitizer's interface headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void *));
namespace alloc_counter_detail {
inline void on_malloc(const volatile void *, size_t) { note(); }
inline void on_free(const volatile void *) {}
inline void install()
{
    static const bool done = (__sanitizer_install_malloc_and_free_hooks(on_malloc, on_free), true);
    (void)done;
}
}   // namespace alloc_counter_detail
#else
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);

void *malloc(size_t n)
{
    alloc_counter_detail::note();
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size)
{
    alloc_counter_detail::note();
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n)
{
    alloc_counter_detail::note();
    return __libc_realloc(p, n);
}
void *memalign(size_t align, size_t n)
{
    alloc_counter_detail::note();
    return __libc_memalign(align, n);
}
int posix_memalign(void **out, size_t align, size_t n)
{
    alloc_counter_detail::note();
    void *p = __libc_memalign(align, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void *aligned_alloc(size_t align, size_t n)
{
    alloc_counter_detail::note();
    return __libc_memalign(align, n);
}
void free(void *p) { __libc_free(p); }
}
namespace alloc_counter_detail {
inline void install() {}
}   // namespace alloc_counter_detail
#endif

inline void alloc_counter_start()
{
    alloc_counter_detail::install();
    alloc_counter_detail::allocations = 0;
    alloc_counter_detail::counting = true;
}

// Stops counting and returns the allocations seen since alloc_counter_start.
inline long alloc_counter_stop()
{
    alloc_counter_detail::counting = false;
    return alloc_counter_detail::allocations.load();
}
