// Registration of unstructured tasks with their executor.
#include "LorvaneAsync/detail/RootTask.h"

#include "LorvaneAsync/Executor.h"

namespace lorvane::async::detail {

RootTask::RootTask(Executor& executor, LocalBindings locals)
    : context_{&cancellation_, &executor, std::move(locals)} {}

void RootTask::adopt() {
    // The task owns itself from here until release(), so it must already be held by a shared_ptr.
    keepAlive_ = shared_from_this();
    context_.executor->roots_.pushBack(*this);
}

void RootTask::release() noexcept {
    unlink();
    // The last reference may go when this local does, destroying the task, so nothing may touch a
    // member after it.
    std::shared_ptr<RootTask> last = std::move(keepAlive_);
}

}  // namespace lorvane::async::detail
