// Unstructured tasks: spawn() inherits the creator's task-local values (not its cancellation),
// spawnDetached() inherits nothing. Either queues the task on the executor; the body never runs
// inside the call that creates it.
#pragma once

#include <memory>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"

namespace lorvane::async {

namespace detail {

// The building block of the spawn functions: a task on executor with the given bindings.
template <class Body>
TaskHandle<BodyResult<Body>> spawnOn(Executor& executor, LocalBindings locals, Body body) {
    using T = BodyResult<Body>;
    auto state = std::make_shared<SpawnState<T>>(executor, std::move(locals), toTask(std::move(body)));
    executor.post([state] { SpawnState<T>::start(state); });
    return HandleAccess::make(std::move(state));
}

inline LocalBindings currentLocals() {
    TaskContext* context = currentContext();
    return context != nullptr ? context->locals : LocalBindings();
}
}  // namespace detail

// From plain code, or from a task onto a given executor. body: a Task or a callable returning
// one (kept alive until the task ends).
template <class Body>
TaskHandle<detail::BodyResult<Body>> spawn(Executor& executor, Body body) {
    return detail::spawnOn(executor, detail::currentLocals(), std::move(body));
}

// From inside a task (or its cancellation handler): on the running task's executor.
template <class Body>
TaskHandle<detail::BodyResult<Body>> spawn(Body body) {
    detail::TaskContext& context = detail::requireCurrentContext("spawn");
    return detail::spawnOn(*context.executor, context.locals, std::move(body));
}

template <class Body>
TaskHandle<detail::BodyResult<Body>> spawnDetached(Executor& executor, Body body) {
    return detail::spawnOn(executor, detail::LocalBindings(), std::move(body));
}

template <class Body>
TaskHandle<detail::BodyResult<Body>> spawnDetached(Body body) {
    return detail::spawnOn(*detail::requireCurrentContext("spawnDetached").executor, detail::LocalBindings(),
                   std::move(body));
}

}  // namespace lorvane::async
