// Hands the heap's freed pages back to the system: after a large library is replaced or rewritten,
// the allocator keeps the freed whole-library copies mapped unless asked.
#pragma once

namespace lorvane::platform::HeapRelease {

// Safe from any thread; walks every arena, so call it off the main loop.
void returnFreedPages() noexcept;

}  // namespace lorvane::platform::HeapRelease
