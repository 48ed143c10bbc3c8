// The heap release on glibc; other C libraries return freed pages themselves or not at all.
#include "Platform/HeapRelease.h"

// Any C library header defines __GLIBC__ on glibc; this one is needed there anyway.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lorvane::platform::HeapRelease {

void returnFreedPages() noexcept {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void shareArenas() noexcept {
#if defined(__GLIBC__)
    // A glibc that refused it would run as before, only with more memory resident.
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace lorvane::platform::HeapRelease
