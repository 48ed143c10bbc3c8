// The heap's settings on glibc and the hand-back of its freed pages; other C libraries manage their
// heaps as they do. A glibc that refused a setting would run as before, only with more memory resident.
#include "Platform/HeapRelease.h"

// Any C library header defines __GLIBC__ on glibc; this one is needed there anyway.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform::HeapRelease {

// Kept because the launch bench (BM_ResidentOnceSettled) shows it pays on the peak: with the
// freed pages handed back after the import, the process peaks at 3.55-3.58 times its loaded
// snapshot at 50,000 songs with both settings and 3.99-4.04 without this one (two runs each,
// alternating), 3.36 against 3.56 at 200,000 (one run each): the workers' transient copies of the
// library would grow arenas of their own beside the main one. Once settled it no longer pays
// (1.71-1.73 with, 1.71 without at 50,000; 1.91 with, 1.62 without at 200,000): the release
// gives back what the extra arenas kept.
void shareArenas() noexcept {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Kept because the launch bench shows it pays on the peak: 3.55-3.58 times the snapshot at
// 50,000 songs with both settings and 3.76-3.79 without this one (two runs each, alternating),
// 3.36 against 3.64 at 200,000 (one run each), and once settled at 50,000 (1.71-1.73 against
// 1.78-2.28); at 200,000 settled it measured no gain (1.91 with, 1.82 without, one run). Setting
// the bound also stops the allocator from moving it.
void mapLargeBlocks() noexcept {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

// One arena for every thread (M_ARENA_MAX 1) is not set: it peaked a little lower (3.47-3.49 at
// 50,000) but the release then holds the only arena, and a main-loop turn waited 347-663 ms
// for it (114-122 ms with two arenas, same runs). Merging small blocks as they are freed
// (M_MXFAST 0) is not set either: the same settled memory with and without it (1.77-1.81 times
// the snapshot without, 1.78-1.82 with, at 50,000 songs, measured before the release).

void returnFreedPages() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace lorvane::platform::HeapRelease
