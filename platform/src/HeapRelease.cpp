// The heap's settings on glibc; other C libraries manage their heaps as they do. A glibc that
// refused one would run as before, only with more memory resident.
#include "Platform/HeapRelease.h"

// Any C library header defines __GLIBC__ on glibc; this one is needed there anyway.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform::HeapRelease {

// Kept because the launch bench (BM_ResidentOnceSettled) shows it pays: with both settings the
// settled process adds 2.77 times its loaded snapshot at 50,000 songs and 2.70 at 200,000, and peaks
// at 3.61 and 3.39; without this one 3.23 and 2.92, peaking at 4.09 and 3.61 (one run each, one
// after the other): the workers' freed copies of the library stay resident in arenas of their own.
void shareArenas() noexcept {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Kept because the launch bench shows it pays: without it the settled process adds 3.36 times its
// loaded snapshot at 50,000 songs and 2.81 at 200,000, peaking at 3.74 and 3.51, against the 2.77,
// 2.70, 3.61 and 3.39 above (same runs). Setting the bound also stops the allocator from moving it.
void mapLargeBlocks() noexcept {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

// Merging small blocks as they are freed (M_MXFAST 0) is not set: the launch bench measured the
// same settled memory with and without it, and no main-loop turn it shortened beyond the machine's
// noise. Nor is the freed space handed back with malloc_trim after an import: it took 60-70 MiB off
// the settled process at 50,000 songs, but held the allocator's lock for 100-450 ms, and with it
// the main loop, which allocates there too (measured from outside, 10-50 ms without it).

}  // namespace lorvane::platform::HeapRelease
