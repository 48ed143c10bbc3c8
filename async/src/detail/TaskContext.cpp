// The thread's current task context and the two ways a suspended coroutine is resumed.
#include "LorvaneAsync/detail/TaskContext.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "LorvaneAsync/Executor.h"

namespace lorvane::async::detail {

namespace {
thread_local TaskContext* current = nullptr;
// True while resumeHandle's loop is running on this thread; transferTo then leaves the next
// coroutine in nextToResume instead of handing it back.
thread_local bool driving = false;
thread_local std::coroutine_handle<> nextToResume;
}  // namespace

TaskContext* currentContext() noexcept {
    return current;
}

void setCurrentContext(TaskContext* context) noexcept {
    current = context;
}

TaskContext& requireCurrentContext(const char* operation) {
    if (current == nullptr) {
        throw std::logic_error(std::string(operation) + " needs a running task");
    }
    return *current;
}

// Runs a chain of coroutines as a loop: each one leaves its successor through transferTo and
// returns here, so a chain of a thousand needs no deeper stack than one of two.
void resumeHandle(std::coroutine_handle<> handle) noexcept {
    CurrentContextScope outside(nullptr);
    const bool wasDriving = std::exchange(driving, true);
    // A nested call must not run or lose the outer loop's pending coroutine, so it is set aside
    // and put back at the end.
    std::coroutine_handle<> saved = std::exchange(nextToResume, {});
    handle.resume();
    while (std::coroutine_handle<> next = std::exchange(nextToResume, {})) {
        next.resume();
    }
    nextToResume = saved;
    driving = wasDriving;
}

std::coroutine_handle<> transferTo(std::coroutine_handle<> next) noexcept {
    if (!driving) {
        return next;
    }
    nextToResume = next;
    // Resuming the no-op coroutine returns control to the loop in resumeHandle.
    return std::noop_coroutine();
}

// Going through post() means the handle is not resumed inside a wake or a cancel still under way.
// After the executor's shutdown it is not resumed at all.
void resumeLater(Executor& executor, std::coroutine_handle<> handle) {
    executor.post([handle] { resumeHandle(handle); });
}

}  // namespace lorvane::async::detail
