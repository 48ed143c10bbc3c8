// The state of one unstructured task: its frame, its outcome and the tasks awaiting that outcome.
#pragma once

#include <coroutine>
#include <cstddef>
#include <memory>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/detail/IntrusiveList.h"
#include "LorvaneAsync/detail/RootTask.h"

namespace lorvane::async::detail {

// A task suspended until an unstructured task ends.
struct ResultWaiter : ListNode {
    std::coroutine_handle<> handle;
    Executor* executor = nullptr;
};

template <class T>
class SpawnState final : public RootTask {
public:
    SpawnState(Executor& executor, LocalBindings locals, Task<T> task)
        : RootTask(executor, std::move(locals)), task_(std::move(task)) {}

    // Run by the job that spawn() posted: the body starts here, never inside spawn().
    static void start(const std::shared_ptr<SpawnState>& self) {
        self->adopt();
        auto handle = TaskAccess::handle(self->task_);
        handle.promise().context = &self->context_;
        handle.promise().onFinish = &SpawnState::finished;
        handle.promise().onFinishTarget = self.get();
        resumeHandle(handle);
    }

    // Read by a waiter or by TaskHandle::get(): the outcome has been seen.
    const Outcome<T>& observe() noexcept {
        observed_ = true;
        return outcome_;
    }
    void addWaiter(ResultWaiter& waiter) noexcept { waiters_.pushBack(waiter); }

    // TaskHandle copies. Once none is left, nobody can see the outcome any more.
    void retainHandle() noexcept { ++handles_; }
    void releaseHandle() noexcept {
        if (--handles_ == 0 && finished_) {
            reportIfUnobserved();
        }
    }

private:
    static void finished(void* target) noexcept { static_cast<SpawnState*>(target)->finish(); }

    void finish() noexcept {
        outcome_ = std::move(TaskAccess::handle(task_).promise().outcome);
        finished_ = true;
        observed_ = observed_ || !waiters_.empty();
        while (ResultWaiter* waiter = waiters_.popFront()) {
            resumeLater(*waiter->executor, waiter->handle);
        }
        if (outcome_.error() != nullptr) {
            handler_ = context_.executor->unhandledExceptionHandler();
            if (handles_ == 0) {
                reportIfUnobserved();
            }
        }
        // The frame goes now, not with the last handle: a body holding the owner that keeps this
        // task's handle would otherwise keep both alive for good. Its captures may drop the last
        // handle meanwhile; keepAlive_ holds this state until release().
        task_ = Task<T>();
        release();
    }

    // An error nobody awaited goes to the root handler, once; cancellation is no error.
    void reportIfUnobserved() noexcept {
        if (observed_ || handler_ == nullptr || async::isCancellationError(outcome_.error())) {
            return;
        }
        observed_ = true;
        try {
            (*handler_)(outcome_.error());
        } catch (...) {
        }
    }

    void abandon() noexcept override {
        task_ = Task<T>();
        if (!finished_) {
            outcome_.setError(std::make_exception_ptr(CancellationError()));
            finished_ = true;
        }
        waiters_.clear();
        release();
    }

    Task<T> task_;
    Outcome<T> outcome_;
    IntrusiveList<ResultWaiter> waiters_;
    std::size_t handles_ = 0;
    bool observed_ = false;
    std::shared_ptr<const Executor::UnhandledExceptionHandler> handler_;
};

}  // namespace lorvane::async::detail
