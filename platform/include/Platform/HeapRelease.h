// Hands the heap's freed pages back to the system: after a large library is replaced or rewritten,
// the allocator keeps the freed whole-library copies mapped unless asked. And keeps the heap from
// splitting into an arena for every thread that ever held a library's worth of it.
#pragma once

namespace lorvane::platform::HeapRelease {

// Safe from any thread; walks every arena, so call it off the main loop.
void returnFreedPages() noexcept;

// Lets the threads share two arenas (the main loop's and one more) rather than one each. Every
// worker that builds or merges a whole library would otherwise leave it in an arena of its own,
// whose freed pages stay resident beside the live ones of the others. Call it at launch, before
// the workers start.
void shareArenas() noexcept;

}  // namespace lorvane::platform::HeapRelease
