// How the heap takes back what a process drops: one that builds and drops whole-library structures
// would otherwise keep their freed pages resident, or split its heap into an arena per thread.
#pragma once

namespace lorvane::platform::HeapRelease {

// Lets the threads share two arenas (the main loop's and one more) rather than one each. Every
// worker that builds or merges a whole library would otherwise leave it in an arena of its own,
// whose freed pages stay resident beside the live ones of the others.
void shareArenas() noexcept;

// Keeps every block of a mebibyte or more in a mapping of its own, handed back to the system the
// moment it is freed. By default the allocator raises that bound after each such block is freed,
// so a library's lists and lookup tables would then land inside the arenas and stay resident
// once dropped.
void mapLargeBlocks() noexcept;

// Both, at launch, before the workers start. Each was measured with the launch bench
// (bench/app/LaunchBench.cpp, BM_ResidentOnceSettled), with the other on and off; see the reasons
// beside the settings.
inline void configure() noexcept {
    shareArenas();
    mapLargeBlocks();
}

}  // namespace lorvane::platform::HeapRelease
