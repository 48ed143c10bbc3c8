// Continuation<T>: the one-shot way back into a suspended task, handed out by withContinuation.
// Resuming posts the task's resumption to its executor; it never runs the task inline. Like every
// part of the runtime it is used on the main thread only.
#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"

namespace lorvane::async {

namespace detail {

template <class T>
struct ContinuationState {
    bool resumed = false;
    Outcome<T> outcome;
    std::coroutine_handle<> waiting;  // cleared when the waiting frame goes away
    Executor* executor = nullptr;

    // Marks the continuation used; false (and an assertion in debug builds) on a second use.
    bool claim() noexcept {
        assert(!resumed && "a Continuation was resumed twice");
        if (resumed) {
            return false;
        }
        resumed = true;
        return true;
    }

    static void wake(const std::shared_ptr<ContinuationState>& state) {
        if (!state->waiting) {
            return;
        }
        state->executor->post([state] {
            if (std::coroutine_handle<> handle = std::exchange(state->waiting, {})) {
                resumeHandle(handle);
            }
        });
    }
};

template <class T, class Setup>
class ContinuationAwaiter;

}  // namespace detail

template <class T = void>
class Continuation {
public:
    // Ends the wait with value. Resuming twice is a programming error: it asserts in debug
    // builds and is ignored in release builds.
    void resume(T value) const {
        if (state_->claim()) {
            state_->outcome.setValue(std::move(value));
            detail::ContinuationState<T>::wake(state_);
        }
    }

    // Ends the wait by throwing error in the waiting task.
    void resumeThrowing(std::exception_ptr error) const {
        if (state_->claim()) {
            state_->outcome.setError(std::move(error));
            detail::ContinuationState<T>::wake(state_);
        }
    }

    bool isResumed() const noexcept { return state_->resumed; }

private:
    template <class U, class Setup>
    friend class detail::ContinuationAwaiter;
    explicit Continuation(std::shared_ptr<detail::ContinuationState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::ContinuationState<T>> state_;
};

template <>
class Continuation<void> {
public:
    void resume() const {
        if (state_->claim()) {
            state_->outcome.setValue();
            detail::ContinuationState<void>::wake(state_);
        }
    }

    void resumeThrowing(std::exception_ptr error) const {
        if (state_->claim()) {
            state_->outcome.setError(std::move(error));
            detail::ContinuationState<void>::wake(state_);
        }
    }

    bool isResumed() const noexcept { return state_->resumed; }

private:
    template <class U, class Setup>
    friend class detail::ContinuationAwaiter;
    explicit Continuation(std::shared_ptr<detail::ContinuationState<void>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::ContinuationState<void>> state_;
};

namespace detail {

// Suspends the task, then calls setup with the continuation (the task is already suspended, so
// setup may resume it at once). An exception from setup ends the wait with that exception
// unless setup resumed first.
template <class T, class Setup>
class ContinuationAwaiter {
public:
    ContinuationAwaiter(Setup setup, detail::TaskContext& context)
        : setup_(std::move(setup)), context_(&context) {}
    ContinuationAwaiter(const ContinuationAwaiter&) = delete;
    ContinuationAwaiter& operator=(const ContinuationAwaiter&) = delete;
    ~ContinuationAwaiter() {
        if (state_) {
            state_->waiting = {};
        }
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) {
        state_ = std::make_shared<detail::ContinuationState<T>>();
        state_->waiting = handle;
        state_->executor = context_->executor;
        try {
            setup_(Continuation<T>(state_));
        } catch (...) {
            if (!state_->resumed) {
                state_->resumed = true;
                state_->outcome.setError(std::current_exception());
            }
            state_->waiting = {};
            return false;
        }
        return true;
    }
    T await_resume() { return state_->outcome.take(); }

private:
    Setup setup_;
    detail::TaskContext* context_;
    std::shared_ptr<detail::ContinuationState<T>> state_;
};

template <class T, class Setup>
class ContinuationAwaitable {
public:
    explicit ContinuationAwaitable(Setup setup) : setup_(std::move(setup)) {}
    ContinuationAwaiter<T, Setup> makeAwaiter(TaskContext& context) && {
        return ContinuationAwaiter<T, Setup>(std::move(setup_), context);
    }

private:
    Setup setup_;
};

}  // namespace detail

// Suspends the running task until the Continuation<T> given to setup is resumed.
template <class T = void, class Setup>
Task<T> withContinuation(Setup setup) {
    // Built in its own statement: GCC 12 may destroy a temporary owning setup twice when it is
    // written inside the co_await expression.
    detail::ContinuationAwaitable<T, Setup> awaitable(std::move(setup));
    if constexpr (std::is_void_v<T>) {
        co_await std::move(awaitable);
    } else {
        co_return co_await std::move(awaitable);
    }
}

}  // namespace lorvane::async
