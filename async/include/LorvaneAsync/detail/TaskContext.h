// What a running task carries: its cancellation, its executor and its task-local values, plus the
// thread's pointer to the context of the task that runs right now.
#pragma once

#include <coroutine>
#include <memory>

namespace lorvane::async {
class Executor;
}

namespace lorvane::async::detail {

class CancellationState;

// One task-local binding; bindings form an immutable chain shared by every task that inherits it.
struct LocalBinding {
    const void* key = nullptr;
    std::shared_ptr<const void> value;
    std::shared_ptr<const LocalBinding> next;
};
using LocalBindings = std::shared_ptr<const LocalBinding>;

// Shared by a task and every child it awaits directly; a task group child or an unstructured task
// gets its own. The owner keeps it alive for as long as any coroutine using it may run.
struct TaskContext {
    CancellationState* cancellation = nullptr;
    Executor* executor = nullptr;
    LocalBindings locals;
};

// The context of the coroutine running on this thread, null outside tasks. Each resumption point
// of a task sets it; whoever resumes a coroutine from outside restores the previous value.
TaskContext* currentContext() noexcept;
void setCurrentContext(TaskContext* context) noexcept;

// The current context, or std::logic_error naming what needed it when no task runs.
TaskContext& requireCurrentContext(const char* operation);

class CurrentContextScope {
public:
    explicit CurrentContextScope(TaskContext* context) noexcept : previous_(currentContext()) {
        setCurrentContext(context);
    }
    ~CurrentContextScope() { setCurrentContext(previous_); }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    TaskContext* previous_;
};

// Resumes a suspended coroutine from plain code (an executor job), not from inside another one.
// It drives a loop: transfers between coroutines made meanwhile run one after another here, so
// long chains of awaits that finish at once keep the stack flat even where the compiler does not
// turn symmetric transfer into a tail call (GCC without optimisation).
void resumeHandle(std::coroutine_handle<> handle) noexcept;

// What an await_suspend returns to pass control to next: under resumeHandle's loop, next is
// handed to the loop; otherwise it is returned for symmetric transfer.
std::coroutine_handle<> transferTo(std::coroutine_handle<> next) noexcept;

// Posts the resumption of handle to executor: nothing resumes a coroutine inline from a wake-up.
void resumeLater(Executor& executor, std::coroutine_handle<> handle);

}  // namespace lorvane::async::detail
