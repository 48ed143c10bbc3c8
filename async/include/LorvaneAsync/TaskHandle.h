// TaskHandle<T>: the caller's side of an unstructured task. Dropping it neither cancels nor stops
// the task; copies refer to the same task.
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "LorvaneAsync/detail/SpawnState.h"

namespace lorvane::async {

template <class T>
class TaskHandle;

namespace detail {
// How the runtime makes handles and reaches the task behind one.
struct HandleAccess {
    template <class T>
    static TaskHandle<T> make(std::shared_ptr<SpawnState<T>> state) {
        return TaskHandle<T>(std::move(state));
    }
    template <class T>
    static std::shared_ptr<RootTask> root(const TaskHandle<T>& handle) {
        return handle.state_;
    }
};
}  // namespace detail

template <class T>
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(const TaskHandle& other) noexcept : state_(other.state_) { retain(); }
    TaskHandle(TaskHandle&& other) noexcept : state_(std::move(other.state_)) {}
    TaskHandle& operator=(const TaskHandle& other) noexcept {
        TaskHandle copy(other);
        swap(copy);
        return *this;
    }
    TaskHandle& operator=(TaskHandle&& other) noexcept {
        TaskHandle moved(std::move(other));
        swap(moved);
        return *this;
    }
    // The last handle of a task that failed with nobody looking reports the error.
    ~TaskHandle() {
        if (state_) {
            state_->releaseHandle();
        }
    }

    // False for a default-constructed handle.
    explicit operator bool() const noexcept { return static_cast<bool>(state_); }

    // Cancels the task: its handlers run at once, inside this call.
    void cancel() const noexcept {
        if (state_) {
            state_->cancel();
        }
    }
    bool isCancelled() const noexcept { return state_ && state_->isCancelled(); }
    bool isFinished() const noexcept { return state_ && state_->isFinished(); }

    // co_await handle.value(): the task's value or its error, once it has ended. The waiting
    // task is not woken early by its own cancellation (the awaited task is not its child).
    auto value() const { return ValueAwaitable{requireState()}; }

    // The outcome of a task that has already ended, for plain code.
    T get() const {
        const auto& state = requireState();
        if (!state->isFinished()) {
            throw std::logic_error("TaskHandle::get() on a task that has not ended");
        }
        return state->observe().get();
    }

private:
    friend struct detail::HandleAccess;

    using State = detail::SpawnState<T>;

    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) { retain(); }

    void retain() noexcept {
        if (state_) {
            state_->retainHandle();
        }
    }
    void swap(TaskHandle& other) noexcept { state_.swap(other.state_); }

    const std::shared_ptr<State>& requireState() const {
        if (!state_) {
            throw std::logic_error("empty TaskHandle");
        }
        return state_;
    }

    class ValueAwaiter : public detail::ResultWaiter {
    public:
        ValueAwaiter(std::shared_ptr<State> state, detail::TaskContext& context)
            : state_(std::move(state)) {
            executor = context.executor;
        }
        bool await_ready() const noexcept { return state_->isFinished(); }
        void await_suspend(std::coroutine_handle<> waiting) noexcept {
            handle = waiting;
            state_->addWaiter(*this);
        }
        T await_resume() { return state_->observe().get(); }

    private:
        std::shared_ptr<State> state_;
    };

    struct ValueAwaitable {
        std::shared_ptr<State> state;
        ValueAwaiter makeAwaiter(detail::TaskContext& context) && { return ValueAwaiter(std::move(state), context); }
    };

    std::shared_ptr<State> state_;
};

}  // namespace lorvane::async
