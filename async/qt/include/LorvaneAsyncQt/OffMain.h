// offMain: runs a function on a thread pool and resumes the awaiting task on the main thread,
// through its executor. For work too heavy for the main loop (large JSON, image decoding).
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <QThreadPool>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsyncQt/QueuedCall.h"

namespace lorvane::async {

namespace detail {

// Queues job on the main thread's event loop (through the application object), from any thread;
// drops it once the application object is gone.
void postToMainThread(std::function<void()> job);

// Written by the worker before it posts; read on the main thread after the posted call runs.
template <class R>
struct OffMainState {
    Outcome<R> outcome;
    std::coroutine_handle<> waiting;  // main thread only; cleared when the waiting frame goes away
    Executor* executor = nullptr;
};

template <class R, class Function>
class OffMainAwaiter {
public:
    OffMainAwaiter(QThreadPool* pool, Function function, TaskContext& context)
        : pool_(pool), function_(std::move(function)), context_(context) {}
    OffMainAwaiter(const OffMainAwaiter&) = delete;
    OffMainAwaiter& operator=(const OffMainAwaiter&) = delete;
    ~OffMainAwaiter() {
        if (state_) {
            state_->waiting = {};
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        state_ = std::make_shared<OffMainState<R>>();
        state_->waiting = handle;
        state_->executor = context_.executor;
        auto function = std::make_shared<Function>(std::move(function_));
        // The pool hands the job to its thread under a lock the sanitizer cannot see: the job is
        // built whole, then handed over where that is told to it.
        startOnPool(pool_, [state = state_, function] {
            try {
                if constexpr (std::is_void_v<R>) {
                    (*function)();
                    state->outcome.setValue();
                } else {
                    state->outcome.setValue((*function)());
                }
            } catch (...) {
                state->outcome.setError(std::current_exception());
            }
            postToMainThread([state] { OffMainAwaiter::deliver(state); });
        });
    }
    // A task cancelled meanwhile drops the result: the function could not be stopped, but its
    // answer is no longer wanted.
    R await_resume() {
        if (context_.cancellation->isCancelled()) {
            throw CancellationError();
        }
        return state_->outcome.take();
    }

private:
    static void deliver(const std::shared_ptr<OffMainState<R>>& state) {
        if (!state->waiting) {
            return;
        }
        state->executor->post([state] {
            if (std::coroutine_handle<> handle = std::exchange(state->waiting, {})) {
                resumeHandle(handle);
            }
        });
    }

    QThreadPool* pool_;
    Function function_;
    TaskContext& context_;
    std::shared_ptr<OffMainState<R>> state_;
};

template <class R, class Function>
struct OffMainAwaitable {
    QThreadPool* pool;
    Function function;
    OffMainAwaiter<R, Function> makeAwaiter(TaskContext& context) && {
        return OffMainAwaiter<R, Function>(pool, std::move(function), context);
    }
};

}  // namespace detail

// Runs function() on pool; the task waits without blocking the main loop and gets the result or
// the function's exception. A task already cancelled does not start the function; a task
// cancelled while it runs throws CancellationError once it has ended. function must not touch
// main-thread objects.
template <class Function>
Task<std::invoke_result_t<Function&>> offMain(QThreadPool* pool, Function function) {
    using R = std::invoke_result_t<Function&>;
    checkCancellation();
    // Built in its own statement: GCC 12 destroys a temporary that owns the function twice when
    // it is written inside the co_await expression.
    detail::OffMainAwaitable<R, Function> awaitable{pool, std::move(function)};
    if constexpr (std::is_void_v<R>) {
        co_await std::move(awaitable);
    } else {
        co_return co_await std::move(awaitable);
    }
}

// On Qt's global thread pool.
template <class Function>
Task<std::invoke_result_t<Function&>> offMain(Function function) {
    return offMain(QThreadPool::globalInstance(), std::move(function));
}

}  // namespace lorvane::async
