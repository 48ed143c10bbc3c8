// Reading CLOCK_BOOTTIME and sleeping on single-shot precise timers.
#include "LorvaneAsyncQt/SystemContinuousClock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <QTimer>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane::async {

namespace {

// QTimer takes its interval as an int of milliseconds (24.8 days at most) and counts on a clock
// that stops while the machine sleeps: a longer sleep runs on successive timers, each followed by
// a look at CLOCK_BOOTTIME, so it neither overflows nor ends long after a suspend.
constexpr std::chrono::milliseconds longestTimer = std::chrono::minutes(1);

// One sleeping task; resumed once, by its timer or by cancellation, always through the executor.
class TimerSleeper final : public detail::CancellationNode {
public:
    TimerSleeper(const SystemContinuousClock& clock, Instant deadline, detail::TaskContext& context)
        : clock_(clock), deadline_(deadline), context_(context) {}
    TimerSleeper(const TimerSleeper&) = delete;
    TimerSleeper& operator=(const TimerSleeper&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        handle_ = handle;
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { onTimeout(); });
        arm();
        context_.cancellation->add(*this);
    }
    void await_resume() {
        unlink();
        timer_.reset();
        if (context_.cancellation->isCancelled()) {
            throw CancellationError();
        }
    }

    void onCancel() noexcept override { wake(); }

private:
    void arm() {
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - clock_.now());
        timer_->start(std::clamp(remaining, std::chrono::milliseconds(0), longestTimer));
    }

    void onTimeout() {
        if (clock_.now() < deadline_) {
            arm();
            return;
        }
        wake();
    }

    void wake() {
        if (woken_) {
            return;
        }
        woken_ = true;
        timer_->stop();
        unlink();
        detail::resumeLater(*context_.executor, handle_);
    }

    const SystemContinuousClock& clock_;
    Instant deadline_;
    detail::TaskContext& context_;
    std::coroutine_handle<> handle_;
    std::unique_ptr<QTimer> timer_;
    bool woken_ = false;
};

struct TimerSleep {
    const SystemContinuousClock& clock;
    Instant deadline;
    TimerSleeper makeAwaiter(detail::TaskContext& context) && { return TimerSleeper(clock, deadline, context); }
};

}  // namespace

Instant SystemContinuousClock::now() const {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return Instant(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

Task<void> SystemContinuousClock::sleepUntil(Instant deadline) {
    checkCancellation();
    if (deadline <= now()) {
        co_return;
    }
    co_await TimerSleep{*this, deadline};
}

}  // namespace lorvane::async
