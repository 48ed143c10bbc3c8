// The heap's settings on glibc; other C libraries manage their heaps as they do. A glibc that
// refused one would run as before, only with more memory resident.
#include "Platform/HeapRelease.h"

// Any C library header defines __GLIBC__ on glibc; this one is needed there anyway.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform::HeapRelease {

// Kept because the launch bench (BM_ResidentOnceSettled, added_ratio) shows it pays: the settled
// process holds 1.78-1.82 times its loaded snapshot at 50,000 songs with both settings and
// 2.17-2.18 without this one (two runs each), 2.10 against 2.44 at 200,000 (one run each): the
// workers' freed copies of the library stay resident in arenas of their own.
void shareArenas() noexcept {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Kept because the launch bench shows it pays: at 50,000 songs the settled process holds
// 1.78-1.82 times its loaded snapshot with both settings and 2.11-2.15 without this one (two
// runs each). Setting the bound also stops the allocator from moving it.
void mapLargeBlocks() noexcept {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

// Merging small blocks as they are freed (M_MXFAST 0) is not set: the launch bench measured the
// same settled memory with and without it (1.77-1.81 times the snapshot without, 1.78-1.82 with,
// at 50,000 songs) and no main-loop turn it shortened beyond the machine's noise.

}  // namespace lorvane::platform::HeapRelease
