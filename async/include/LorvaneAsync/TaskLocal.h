// TaskLocal<T>: a value bound for the extent of a body and seen by everything that body runs:
// awaited child tasks, task group children and tasks started with spawn (not spawnDetached).
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "LorvaneAsync/Task.h"

namespace lorvane::async {

// A key, typically a static member (the counterpart of a static task-local property). It must
// outlive every task that binds or reads it.
template <class T>
class TaskLocal {
public:
    explicit TaskLocal(T defaultValue = T{}) : default_(std::move(defaultValue)) {}
    TaskLocal(const TaskLocal&) = delete;
    TaskLocal& operator=(const TaskLocal&) = delete;

    // The innermost value bound in the running task, else the default (also outside tasks).
    T get() const {
        const detail::TaskContext* context = detail::currentContext();
        for (const detail::LocalBinding* binding = context != nullptr ? context->locals.get() : nullptr;
             binding != nullptr; binding = binding->next.get()) {
            if (binding->key == this) {
                return *static_cast<const T*>(binding->value.get());
            }
        }
        return default_;
    }

    // Runs body (a Task or a callable returning one) with value bound; the binding ends with it.
    template <class Body>
    Task<detail::BodyResult<Body>> withValue(T value, Body body) const {
        detail::TaskContext& outer = detail::requireCurrentContext("TaskLocal::withValue");
        auto binding = std::make_shared<detail::LocalBinding>();
        binding->key = this;
        binding->value = std::make_shared<const T>(std::move(value));
        binding->next = outer.locals;
        detail::TaskContext inner{outer.cancellation, outer.executor, std::move(binding)};
        if constexpr (std::is_void_v<detail::BodyResult<Body>>) {
            co_await detail::InContext(detail::taskOf(body), inner);
        } else {
            co_return co_await detail::InContext(detail::taskOf(body), inner);
        }
    }

private:
    T default_;
};

}  // namespace lorvane::async
