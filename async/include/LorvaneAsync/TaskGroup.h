// TaskGroup<T>: child tasks that run side by side and deliver their results in the order they
// finish. A group exists only inside withTaskGroup, which ends after every child has ended.
#pragma once

#include <coroutine>
#include <exception>
#include <list>
#include <optional>
#include <type_traits>
#include <utility>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/detail/CancellationState.h"

namespace lorvane::async {

template <class T>
class TaskGroup;

namespace detail {
template <class T>
struct NextResult {
    using Type = std::optional<T>;
};
template <>
struct NextResult<void> {
    using Type = bool;
};
}  // namespace detail

template <class T, class Body>
Task<detail::BodyResult<std::invoke_result_t<Body&, TaskGroup<T>&>>> withTaskGroup(Body body);

template <class T>
class TaskGroup {
public:
    // std::optional<T>, or bool for TaskGroup<void>: empty (false) once no child is left.
    using Next = typename detail::NextResult<T>::Type;

    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() = default;

    // Starts a child (a Task<T> or a callable returning one) on the executor; it never runs
    // inside this call. It sees the task-local values bound where addTask is called, and it is
    // cancelled with the group. A child added to a cancelled group starts cancelled.
    template <class Body>
    void addTask(Body body) {
        static_assert(std::is_same_v<detail::BodyResult<Body>, T>, "the child must give the group's type");
        detail::TaskContext* here = detail::currentContext();
        auto& child = running_.emplace_back(*this, here != nullptr ? here->locals : parent_.locals,
                                            detail::toTask(std::move(body)));
        child.position = std::prev(running_.end());
        auto handle = detail::TaskAccess::handle(child.task);
        handle.promise().context = &child.context;
        handle.promise().onFinish = &TaskGroup::childFinished;
        handle.promise().onFinishTarget = &child;
        parent_.executor->post([handle] { detail::resumeHandle(handle); });
    }

    // co_await group.next(): the result of the next child to finish (its error is thrown here),
    // or empty when no child is left.
    auto next() { return NextAwaitable{*this}; }

    void cancelAll() noexcept { cancellation_.cancel(); }
    bool isCancelled() const noexcept { return cancellation_.isCancelled(); }
    // No child running and no result waiting to be taken.
    bool isEmpty() const noexcept { return running_.empty() && finished_.empty(); }

private:
    template <class U, class Body>
    friend Task<detail::BodyResult<std::invoke_result_t<Body&, TaskGroup<U>&>>> withTaskGroup(Body body);

    struct Child {
        Child(TaskGroup& owner, detail::LocalBindings locals, Task<T> body)
            : group(&owner),
              cancellation(&owner.cancellation_),
              context{&cancellation, owner.parent_.executor, std::move(locals)},
              task(std::move(body)) {}

        TaskGroup* group;
        detail::LinkedCancellation cancellation;
        detail::TaskContext context;
        Task<T> task;
        typename std::list<Child>::iterator position;
    };

    explicit TaskGroup(detail::TaskContext& parent) : parent_(parent), cancellation_(parent.cancellation) {}

    static void childFinished(void* target) noexcept {
        Child& child = *static_cast<Child*>(target);
        TaskGroup& group = *child.group;
        group.finished_.splice(group.finished_.end(), group.running_, child.position);
        if (std::coroutine_handle<> waiting = std::exchange(group.waiting_, {})) {
            detail::resumeLater(*group.waitingExecutor_, waiting);
        }
    }

    // Suspends until a child finishes, unless one has finished or none is running.
    class ChildAwaiter {
    public:
        ChildAwaiter(TaskGroup& group, detail::TaskContext& context) : group_(group), context_(context) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ~ChildAwaiter() { group_.waiting_ = {}; }

        bool await_ready() const noexcept { return !group_.finished_.empty() || group_.running_.empty(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            group_.waiting_ = handle;
            group_.waitingExecutor_ = context_.executor;
        }
        void await_resume() const noexcept {}

    protected:
        TaskGroup& group_;
        detail::TaskContext& context_;
    };

    struct ChildFinished {
        TaskGroup& group;
        ChildAwaiter makeAwaiter(detail::TaskContext& context) && { return ChildAwaiter(group, context); }
    };

    class NextAwaiter : public ChildAwaiter {
    public:
        using ChildAwaiter::ChildAwaiter;
        Next await_resume() { return this->group_.takeFinished(); }
    };

    struct NextAwaitable {
        TaskGroup& group;
        NextAwaiter makeAwaiter(detail::TaskContext& context) && { return NextAwaiter(group, context); }
    };

    // The oldest finished child's result; its frame is destroyed here, after its end.
    Next takeFinished() {
        if (finished_.empty()) {
            return Next{};
        }
        auto outcome = std::move(detail::TaskAccess::handle(finished_.front().task).promise().outcome);
        finished_.pop_front();
        if constexpr (std::is_void_v<T>) {
            outcome.take();
            return true;
        } else {
            return Next(outcome.take());
        }
    }

    // Waits for every child; results nobody took are dropped, errors other than cancellation go
    // to the executor's root handler.
    Task<void> drain() {
        for (;;) {
            while (!finished_.empty()) {
                auto error = detail::TaskAccess::handle(finished_.front().task).promise().outcome.error();
                finished_.pop_front();
                if (error != nullptr && !isCancellationError(error)) {
                    parent_.executor->reportUnhandled(error);
                }
            }
            if (running_.empty()) {
                co_return;
            }
            co_await ChildFinished{*this};
        }
    }

    detail::TaskContext& parent_;
    detail::LinkedCancellation cancellation_;
    std::list<Child> running_;
    std::list<Child> finished_;
    std::coroutine_handle<> waiting_;
    Executor* waitingExecutor_ = nullptr;
};

// Runs body with a new group; at the end awaits the children still running (cancelling them first
// when body throws), then returns body's result or rethrows its error. The children are cancelled
// when the running task is.
//     co_await withTaskGroup<int>(body)   with body: (TaskGroup<int>&) -> Task<R>
template <class T, class Body>
Task<detail::BodyResult<std::invoke_result_t<Body&, TaskGroup<T>&>>> withTaskGroup(Body body) {
    using R = detail::BodyResult<std::invoke_result_t<Body&, TaskGroup<T>&>>;
    TaskGroup<T> group(detail::requireCurrentContext("withTaskGroup"));
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    try {
        if constexpr (std::is_void_v<R>) {
            co_await body(group);
            result.emplace(true);
        } else {
            result.emplace(co_await body(group));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure != nullptr) {
        group.cancelAll();
    }
    co_await group.drain();
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<R>) {
        co_return std::move(*result);
    }
}

}  // namespace lorvane::async
