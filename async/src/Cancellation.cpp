// The cancellation checks of the running task and the running of scoped handlers.
#include "LorvaneAsync/Cancellation.h"

#include "LorvaneAsync/Executor.h"

namespace lorvane::async {

bool isCancelled() noexcept {
    detail::TaskContext* context = detail::currentContext();
    return context != nullptr && context->cancellation->isCancelled();
}

void checkCancellation() {
    if (isCancelled()) {
        throw CancellationError();
    }
}

namespace detail {

void HandlerNode::onCancel() noexcept {
    CurrentContextScope scope(context_);
    try {
        handler_();
    } catch (...) {
        context_->executor->reportUnhandled(std::current_exception());
    }
}

}  // namespace detail
}  // namespace lorvane::async
