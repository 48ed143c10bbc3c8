// The clock of tests: time moves only when the test advances it. Sleepers wake in deadline order
// (equal deadlines in the order they fell asleep), each at its own deadline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "LorvaneAsync/ContinuousClock.h"

namespace lorvane::async {

class ManualExecutor;

namespace detail {
class ManualSleeper;
}

class ManualClock final : public ContinuousClock {
public:
    // Given the test's executor, advancing runs the woken tasks at their own deadlines: a task
    // waking at 0.4 s sees now() == 0.4 s even when the test advances by a whole second. Without
    // it, woken tasks run when the test next runs its executor, and see the final time.
    explicit ManualClock(Instant start = Instant());
    explicit ManualClock(ManualExecutor& executor, Instant start = Instant());
    ~ManualClock() override;

    Instant now() const override { return now_; }
    Task<void> sleepUntil(Instant deadline) override;

    // Moves time forward by duration, or to instant (never backward), waking every sleeper whose
    // deadline is reached, in deadline order. With an executor, jobs already queued run first.
    template <class Rep, class Period>
    void advance(std::chrono::duration<Rep, Period> duration) {
        advance(now_ + std::chrono::ceil<Duration>(duration));
    }
    void advance(Instant instant);

    std::size_t sleeperCount() const noexcept { return sleepers_.size(); }

private:
    friend class detail::ManualSleeper;
    using Key = std::pair<Instant, std::uint64_t>;

    void settle();

    ManualExecutor* executor_ = nullptr;
    Instant now_;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, detail::ManualSleeper*> sleepers_;
};

}  // namespace lorvane::async
