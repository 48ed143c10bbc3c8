// Cooperative cancellation as seen from inside a task: the checks and the scoped handler.
#pragma once

#include <functional>
#include <utility>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/detail/CancellationState.h"

namespace lorvane::async {

// Whether the running task is cancelled; false outside tasks.
bool isCancelled() noexcept;

// Throws CancellationError when the running task is cancelled.
void checkCancellation();

namespace detail {

// A handler registered by withCancellationHandler. It runs synchronously inside cancel(), with
// the registering task as the current task, so spawn() inside it uses that task's executor.
class HandlerNode final : public CancellationNode {
public:
    HandlerNode(std::function<void()> handler, TaskContext& context)
        : handler_(std::move(handler)), context_(&context) {}
    void onCancel() noexcept override;

private:
    std::function<void()> handler_;
    TaskContext* context_;
};

}  // namespace detail

// Runs body (a Task or a callable returning one) while onCancel is registered for the running
// task: cancelling the task runs onCancel at once, inside cancel(); if the task is already
// cancelled, onCancel runs before body starts. onCancel must not throw and must not resume
// anything inline: it records, cancels or posts (spawn, Continuation::resume).
template <class Body, class OnCancel>
Task<detail::BodyResult<Body>> withCancellationHandler(Body body, OnCancel onCancel) {
    detail::TaskContext& context = detail::requireCurrentContext("withCancellationHandler");
    detail::HandlerNode handler(std::function<void()>(std::move(onCancel)), context);
    context.cancellation->add(handler);
    if constexpr (std::is_void_v<detail::BodyResult<Body>>) {
        co_await detail::taskOf(body);
    } else {
        co_return co_await detail::taskOf(body);
    }
}

}  // namespace lorvane::async
