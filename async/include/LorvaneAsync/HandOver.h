// Marks that tell ThreadSanitizer where one thread hands data to another through means it cannot
// follow: Qt's queued calls and thread pools (their locks live in a library built without it) and
// fences. They compile to nothing in any other build.
#pragma once

#include <atomic>
#include <memory>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace lorvane::async {

// On the sending thread, just before the hand-over: everything it wrote so far is seen by the
// thread that later calls receiveHandOver with the same token.
inline void sendHandOver([[maybe_unused]] const void* token) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(token));
#endif
}

// On the receiving thread, before it touches what was handed over.
inline void receiveHandOver([[maybe_unused]] const void* token) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// For one who found `held` unshared by a relaxed read of its count: what the threads that let go
// of it did before is ordered before what follows. An acquire fence does that, but the sanitizer
// does not model fences; there, a copy's increment of the count (an acquire-release exchange on
// the very counter those threads decremented) stands in for it.
template <class Pointee>
inline void orderAfterLastRelease([[maybe_unused]] const std::shared_ptr<Pointee>& held) {
#if defined(__SANITIZE_THREAD__)
    const std::shared_ptr<Pointee> probe = held;
#else
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
}

}  // namespace lorvane::async
