// The slow-read timer.
#include "Lorvane/navigation/SlowReadWatch.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

SlowReadWatch::SlowReadWatch(async::Executor& executor, async::ContinuousClock& clock) : executor_(executor) {
    wait = [&clock]() { return clock.sleep(PageLoad::slowDelay); };
}

void SlowReadWatch::start(std::function<void()> callback) {
    cancel();
    // The task holds the wait and the callback, never the watch: it may outlive its owner.
    auto body = [wait = wait, callback = std::move(callback)]() -> async::Task<void> {
        try {
            co_await wait();
        } catch (...) {
            co_return;  // a cancelled or failed wait never calls back
        }
        if (async::isCancelled()) co_return;
        callback();
    };
    task_ = async::spawn(executor_, std::move(body));
}

void SlowReadWatch::cancel() {
    if (task_) task_.cancel();
    task_ = {};
}

}  // namespace lorvane
