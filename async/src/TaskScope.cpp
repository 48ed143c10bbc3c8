// Cancelling what a scope started, and forgetting what has ended.
#include "LorvaneAsync/TaskScope.h"

#include <algorithm>

namespace lorvane::async {

void TaskScope::cancelAll() noexcept {
    // A handler may start tasks in this scope: cancel a snapshot.
    std::vector<std::weak_ptr<detail::RootTask>> tasks = std::move(tasks_);
    tasks_.clear();
    for (const auto& weak : tasks) {
        if (auto task = weak.lock()) {
            task->cancel();
        }
    }
}

void TaskScope::forgetEnded() {
    std::erase_if(tasks_, [](const std::weak_ptr<detail::RootTask>& weak) {
        auto task = weak.lock();
        return !task || task->isFinished();
    });
}

}  // namespace lorvane::async
