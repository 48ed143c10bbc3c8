// The part every unstructured task shares whatever its result type: its own cancellation, its
// context, and its registration with the executor that keeps it alive while it runs.
#pragma once

#include <memory>

#include "LorvaneAsync/detail/CancellationState.h"
#include "LorvaneAsync/detail/IntrusiveList.h"
#include "LorvaneAsync/detail/TaskContext.h"

namespace lorvane::async {
class Executor;
}

namespace lorvane::async::detail {

class RootTask : public ListNode, public std::enable_shared_from_this<RootTask> {
public:
    RootTask(Executor& executor, LocalBindings locals);
    virtual ~RootTask() = default;

    void cancel() noexcept { cancellation_.cancel(); }
    bool isCancelled() const noexcept { return cancellation_.isCancelled(); }
    bool isFinished() const noexcept { return finished_; }
    Executor& executor() const noexcept { return *context_.executor; }

protected:
    // Registers with the executor, which keeps this task alive until release().
    void adopt();
    // Leaves the executor; may destroy this object, so it is the last thing a caller does.
    void release() noexcept;

    // The executor is going away while the task is suspended: destroy the coroutine without
    // resuming it, then release().
    virtual void abandon() noexcept = 0;

    CancellationState cancellation_;
    TaskContext context_;
    bool finished_ = false;

private:
    friend class lorvane::async::Executor;
    std::shared_ptr<RootTask> keepAlive_;
};

}  // namespace lorvane::async::detail
