// TaskScope: the owner side of unstructured tasks. An object that starts tasks about itself keeps
// a scope as a member; the scope's destruction cancels every task it started that still runs.
#pragma once

#include <memory>
#include <vector>

#include "LorvaneAsync/Spawn.h"

namespace lorvane::async {

class TaskScope {
public:
    explicit TaskScope(Executor& executor) : executor_(executor) {}
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { cancelAll(); }

    // Like spawn(executor, body), remembered for cancelAll(). Cancelling does not end the tasks
    // at once: each ends by throwing CancellationError at its next check or wake-up.
    template <class Body>
    TaskHandle<detail::BodyResult<Body>> spawn(Body body) {
        auto handle = lorvane::async::spawn(executor_, std::move(body));
        forgetEnded();
        tasks_.push_back(detail::HandleAccess::root(handle));
        return handle;
    }

    void cancelAll() noexcept;

private:
    void forgetEnded();

    Executor& executor_;
    std::vector<std::weak_ptr<detail::RootTask>> tasks_;
};

}  // namespace lorvane::async
