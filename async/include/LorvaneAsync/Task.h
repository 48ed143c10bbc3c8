// Task<T>: a lazily started coroutine. Awaiting a task runs it with the awaiting task's context
// (cancellation, task-local values, executor); its value or its error comes back through co_await.
#pragma once

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "LorvaneAsync/detail/Outcome.h"
#include "LorvaneAsync/detail/TaskContext.h"

namespace lorvane::async {

template <class T = void>
class Task;

namespace detail {

struct TaskAccess;

template <class A>
concept ContextAwaitable = requires(A&& awaitable, TaskContext& context) {
    std::forward<A>(awaitable).makeAwaiter(context);
};

template <class A>
concept MemberCoAwait = requires(A&& awaitable) { std::forward<A>(awaitable).operator co_await(); };

template <class A>
concept FreeCoAwait = requires(A&& awaitable) { operator co_await(std::forward<A>(awaitable)); };

// Every co_await inside a task goes through this wrapper: when the task resumes it is again the
// current task, whoever resumed it.
template <class Awaiter>
struct ContextRestoringAwaiter {
    Awaiter awaiter;
    TaskContext* context;

    bool await_ready() { return awaiter.await_ready(); }
    template <class Handle>
    auto await_suspend(Handle handle) {
        return awaiter.await_suspend(handle);
    }
    decltype(auto) await_resume() {
        setCurrentContext(context);
        return awaiter.await_resume();
    }
};

template <class A>
decltype(auto) awaiterFor(A&& awaitable, TaskContext& context) {
    if constexpr (ContextAwaitable<A>) {
        return std::forward<A>(awaitable).makeAwaiter(context);
    } else if constexpr (MemberCoAwait<A>) {
        return std::forward<A>(awaitable).operator co_await();
    } else if constexpr (FreeCoAwait<A>) {
        return operator co_await(std::forward<A>(awaitable));
    } else {
        // A plain awaiter lives in the co_await expression, which outlasts the suspension.
        return static_cast<std::remove_reference_t<A>&>(awaitable);
    }
}

class PromiseBase {
public:
    TaskContext* context = nullptr;
    std::coroutine_handle<> continuation;
    // Called at the end instead of resuming a continuation (unstructured tasks, group children).
    void (*onFinish)(void*) noexcept = nullptr;
    void* onFinishTarget = nullptr;

    struct InitialAwaiter {
        PromiseBase* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { setCurrentContext(promise->context); }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            PromiseBase& promise = handle.promise();
            if (promise.continuation) {
                return transferTo(promise.continuation);
            }
            // The callback may destroy this frame: nothing of it is touched afterwards.
            auto finish = promise.onFinish;
            void* target = promise.onFinishTarget;
            if (finish != nullptr) {
                finish(target);
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    InitialAwaiter initial_suspend() noexcept { return {this}; }
    FinalAwaiter final_suspend() noexcept { return {}; }

    template <class A>
    auto await_transform(A&& awaitable) {
        using Awaiter = decltype(awaiterFor(std::forward<A>(awaitable), *context));
        return ContextRestoringAwaiter<Awaiter>{awaiterFor(std::forward<A>(awaitable), *context), context};
    }
};

template <class T>
class Promise : public PromiseBase {
public:
    Outcome<T> outcome;

    Task<T> get_return_object() noexcept;
    void return_value(T value) { outcome.setValue(std::move(value)); }
    void unhandled_exception() noexcept { outcome.setError(std::current_exception()); }
};

template <>
class Promise<void> : public PromiseBase {
public:
    Outcome<void> outcome;

    Task<void> get_return_object() noexcept;
    void return_void() noexcept { outcome.setValue(); }
    void unhandled_exception() noexcept { outcome.setError(std::current_exception()); }
};

// Awaiting a child task: the child takes the parent's context and is entered by symmetric
// transfer; its end transfers straight back. The awaiter owns the child's frame from here on.
template <class T>
class TaskAwaiter {
public:
    TaskAwaiter(std::coroutine_handle<Promise<T>> child, TaskContext& context) noexcept
        : child_(child), context_(&context) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (child_) {
            child_.destroy();
        }
    }

    bool await_ready() const noexcept { return !child_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        child_.promise().context = context_;
        child_.promise().continuation = parent;
        return transferTo(child_);
    }
    T await_resume() {
        if (!child_) {
            throw std::logic_error("awaiting an empty or already awaited Task");
        }
        return child_.promise().outcome.take();
    }

private:
    std::coroutine_handle<Promise<T>> child_;
    TaskContext* context_;
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using ValueType = T;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    // False for a default-constructed task and once the task was handed to an awaiter.
    bool isValid() const noexcept { return static_cast<bool>(handle_); }

    // Awaited only from inside another Task (co_await std::move(task) or co_await child()).
    detail::TaskAwaiter<T> makeAwaiter(detail::TaskContext& context) && noexcept {
        return detail::TaskAwaiter<T>(std::exchange(handle_, {}), context);
    }

private:
    friend class detail::Promise<T>;
    friend struct detail::TaskAccess;

    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    void reset() noexcept {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

// For the runtime's own owners of a task's frame (unstructured tasks, group children).
struct TaskAccess {
    template <class T>
    static std::coroutine_handle<Promise<T>> handle(const Task<T>& task) noexcept {
        return task.handle_;
    }
};

// Runs a task with another context than the awaiting task's (task-local bindings).
template <class T>
class InContext {
public:
    InContext(Task<T> task, TaskContext& context) noexcept : task_(std::move(task)), context_(&context) {}
    TaskAwaiter<T> makeAwaiter(TaskContext&) && noexcept { return std::move(task_).makeAwaiter(*context_); }

private:
    Task<T> task_;
    TaskContext* context_;
};

template <class X>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// A body is a Task<R> or something callable without arguments that returns a Task<R>.
template <class Body>
struct BodyTraits {
    using TaskType = std::invoke_result_t<Body&>;
    static_assert(IsTask<TaskType>::value, "the body must return a Task");
};
template <class T>
struct BodyTraits<Task<T>> {
    using TaskType = Task<T>;
};
template <class Body>
using BodyResult = typename BodyTraits<std::decay_t<Body>>::TaskType::ValueType;

// The task of a body that the calling coroutine keeps alive (a parameter of it).
template <class Body>
Task<BodyResult<Body>> taskOf(Body& body) {
    if constexpr (IsTask<Body>::value) {
        return std::move(body);
    } else {
        return body();
    }
}

// A task that owns its callable body: captures of a lambda live as long as the task runs.
template <class Body>
Task<BodyResult<Body>> owningTask(Body body) {
    if constexpr (std::is_void_v<BodyResult<Body>>) {
        co_await body();
    } else {
        co_return co_await body();
    }
}

template <class Body>
Task<BodyResult<Body>> toTask(Body body) {
    if constexpr (IsTask<Body>::value) {
        return body;
    } else {
        return owningTask(std::move(body));
    }
}

}  // namespace detail

}  // namespace lorvane::async
