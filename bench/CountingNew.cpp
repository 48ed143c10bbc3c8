// The global operator new of the benches that count allocations: malloc with a relaxed counter,
// so the timings stay close to the plain allocator's.
#include "CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new below hands out malloc'd memory and the matching deletes free it;
// GCC 12 cannot see that pairing once the calls are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lorvane::bench {

std::size_t allocationCount() noexcept {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace lorvane::bench
