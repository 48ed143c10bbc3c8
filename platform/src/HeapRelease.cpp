// The heap's settings on glibc; other C libraries manage their heaps as they do. A glibc that
// refused one would run as before, only with more memory resident or longer pauses.
#include "Platform/HeapRelease.h"

// Any C library header defines __GLIBC__ on glibc; this one is needed there anyway.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform::HeapRelease {

void shareArenas() noexcept {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

void mapLargeBlocks() noexcept {
#if defined(__GLIBC__)
    // Setting the bound also stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

void mergeSmallBlocksAsFreed() noexcept {
#if defined(__GLIBC__)
    // No block is small enough for the gathering lists; each thread's own cache still takes the
    // frees and requests of the commonest sizes without a lock.
    mallopt(M_MXFAST, 0);
#endif
}

}  // namespace lorvane::platform::HeapRelease
