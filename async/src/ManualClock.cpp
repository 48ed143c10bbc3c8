// The manual clock: sleepers ordered by (deadline, order of sleeping), woken as time is advanced.
#include "LorvaneAsync/ManualClock.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/ManualExecutor.h"

namespace lorvane::async {

namespace detail {

// One sleeping task. It leaves the clock when woken, when cancelled, or when its frame is
// destroyed; whichever happens first resumes it (by posting), so it resumes exactly once.
class ManualSleeper final : public CancellationNode {
public:
    ManualSleeper(ManualClock& clock, Instant deadline, TaskContext& context)
        : clock_(&clock), deadline_(deadline), context_(context) {}
    ManualSleeper(const ManualSleeper&) = delete;
    ManualSleeper& operator=(const ManualSleeper&) = delete;
    // A frame destroyed in mid-sleep must take its entry along, or the clock would later wake a
    // dead sleeper.
    ~ManualSleeper() override { leaveClock(); }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        // The sequence number keeps equal deadlines apart: two sleeps until 5 get the keys (5, 0)
        // and (5, 1), so both are inserted and the earlier one wakes first.
        position_ = clock_->sleepers_.emplace(ManualClock::Key{deadline_, clock_->nextSequence_++}, this).first;
        inClock_ = true;
        // Registration comes last because add() calls onCancel() at once on a task already
        // cancelled, and that needs handle_, position_ and inClock_ in place.
        context_.cancellation->add(*this);
    }
    void await_resume() {
        unlink();
        // This also catches a cancellation that came after wake() had posted the resumption but
        // before it ran.
        if (context_.cancellation->isCancelled()) {
            throw CancellationError();
        }
    }

    // The clock has taken this sleeper out of its list.
    void wake() {
        inClock_ = false;
        // Off the cancellation list, a later cancel cannot post a second resumption.
        unlink();
        resumeLater(*context_.executor, handle_);
    }

    void onCancel() noexcept override {
        // Leaving the clock keeps advance() from waking this sleeper as well. The node is not on
        // the cancellation list here: cancel() has popped it, or add() never put it there.
        leaveClock();
        resumeLater(*context_.executor, handle_);
    }

    // The sleeper stays suspended, with only cancellation left to resume it, and no longer touches
    // the clock's map.
    void clockGone() noexcept {
        inClock_ = false;
        clock_ = nullptr;
    }

private:
    void leaveClock() noexcept {
        if (inClock_) {
            clock_->sleepers_.erase(position_);
            inClock_ = false;
        }
    }

    ManualClock* clock_;
    Instant deadline_;
    TaskContext& context_;
    std::coroutine_handle<> handle_;
    std::map<ManualClock::Key, ManualSleeper*>::iterator position_;
    bool inClock_ = false;
};

namespace {
struct ManualSleep {
    ManualClock& clock;
    Instant deadline;
    ManualSleeper makeAwaiter(TaskContext& context) && { return ManualSleeper(clock, deadline, context); }
};
}  // namespace

}  // namespace detail

ManualClock::ManualClock(Instant start) : now_(start) {}

ManualClock::ManualClock(ManualExecutor& executor, Instant start) : executor_(&executor), now_(start) {}

ManualClock::~ManualClock() {
    for (auto& [key, sleeper] : sleepers_) {
        sleeper->clockGone();
    }
}

Task<void> ManualClock::sleepUntil(Instant deadline) {
    checkCancellation();
    if (deadline <= now_) {
        co_return;
    }
    co_await detail::ManualSleep{*this, deadline};
}

// Time moves from deadline to deadline, not in one jump. With sleepers at 3 and 7, advancing to 10
// stops at 3, 7 and 10; a task woken at 3 that sleeps until 5 is woken there, before the one at 7.
void ManualClock::advance(Instant instant) {
    // Tasks already posted run first, so the sleeps they begin are counted from the old time.
    settle();
    while (!sleepers_.empty() && sleepers_.begin()->first.first <= instant) {
        const Instant due = sleepers_.begin()->first.first;
        if (due > now_) {
            now_ = due;
        }
        // Every sleeper due at this instant is posted before settle() lets one of them run.
        while (!sleepers_.empty() && sleepers_.begin()->first.first == due) {
            detail::ManualSleeper* sleeper = sleepers_.begin()->second;
            sleepers_.erase(sleepers_.begin());
            sleeper->wake();
        }
        settle();
    }
    // An instant in the past leaves the time where it is.
    if (instant > now_) {
        now_ = instant;
    }
    settle();
}

void ManualClock::settle() {
    // Without an executor the woken tasks are only posted, and whoever owns their executor has to
    // run it.
    if (executor_ != nullptr) {
        executor_->runUntilIdle();
    }
}

}  // namespace lorvane::async
