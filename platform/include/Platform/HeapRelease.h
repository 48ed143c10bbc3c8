// How the heap takes back what a process drops: one that builds and drops whole-library structures
// would otherwise keep their freed pages resident, split its heap into an arena per thread, or
// stall whichever thread happens to free or ask next while the allocator tidies up at once.
#pragma once

namespace lorvane::platform::HeapRelease {

// Lets the threads share two arenas (the main loop's and one more) rather than one each. Every
// worker that builds or merges a whole library would otherwise leave it in an arena of its own,
// whose freed pages stay resident beside the live ones of the others.
void shareArenas() noexcept;

// Keeps every block of a mebibyte or more in a mapping of its own, handed back to the system the
// moment it is freed. By default the allocator raises that bound after each such block is freed,
// so a library's lists would then land inside the arenas and stay resident once dropped; giving
// them back later (malloc_trim) holds the arenas' lock while it runs, and the main loop waits on it.
void mapLargeBlocks() noexcept;

// Merges each small block with its free neighbours as it is freed. By default small blocks are
// gathered unmerged and merged all at once when a large block is asked for or freed: after a
// library's worth of small frees, in one call of whichever thread comes next, the main loop's too.
void mergeSmallBlocksAsFreed() noexcept;

// All three, at launch, before the workers start.
inline void configure() noexcept {
    shareArenas();
    mapLargeBlocks();
    mergeSmallBlocksAsFreed();
}

}  // namespace lorvane::platform::HeapRelease
