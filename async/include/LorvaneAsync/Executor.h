// Where tasks run: an executor takes jobs and runs them one after another on the main thread,
// owns the unstructured tasks that are still running, and reports errors nobody awaited.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "LorvaneAsync/detail/IntrusiveList.h"

namespace lorvane::async {

namespace detail {
class RootTask;
}

class Executor {
public:
    using Job = std::function<void()>;
    using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

    Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    virtual ~Executor();

    // Queues job to run later on the main thread, never inside this call. Once the executor is
    // being destroyed, jobs are dropped. Callable from another thread only where the derived
    // executor says so (QtExecutor does; ManualExecutor does not).
    void post(Job job);

    // Receives the errors of tasks that nobody awaits (default: written to stderr).
    void setUnhandledExceptionHandler(UnhandledExceptionHandler handler);
    void reportUnhandled(std::exception_ptr error) noexcept;

    // The handler as it is now, for a report that may come after the executor is gone.
    std::shared_ptr<const UnhandledExceptionHandler> unhandledExceptionHandler() const noexcept {
        return unhandled_;
    }

protected:
    virtual void enqueue(Job job) = 0;

    // Stops taking jobs and destroys the unstructured tasks still suspended (they can no longer be
    // resumed). Derived destructors call it first, while their queue still exists.
    void shutdown() noexcept;

private:
    friend class detail::RootTask;

    std::atomic<bool> stopping_{false};
    std::shared_ptr<const UnhandledExceptionHandler> unhandled_;
    detail::IntrusiveList<detail::RootTask> roots_;
};

}  // namespace lorvane::async
