// Tells a page model when a read has run long enough to count as slow. The owner starts it when
// its state becomes loading and cancels it on every other change; the callback re-checks.
#pragma once

#include <functional>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"

namespace lorvane {

class SlowReadWatch {
public:
    using Wait = std::function<async::Task<void>()>;

    // The wait is the slow delay on the clock.
    SlowReadWatch(async::Executor& executor, async::ContinuousClock& clock);
    SlowReadWatch(const SlowReadWatch&) = delete;
    SlowReadWatch& operator=(const SlowReadWatch&) = delete;

    // Replaces any running watch. The callback runs once, when the wait ends uncancelled.
    void start(std::function<void()> callback);
    void cancel();

    // Replaceable, so a quicker or instant wait can be installed.
    Wait wait;

    bool isWatching() const { return static_cast<bool>(task_) && !task_.isFinished(); }

private:
    async::Executor& executor_;
    async::TaskHandle<void> task_;
};

}  // namespace lorvane
