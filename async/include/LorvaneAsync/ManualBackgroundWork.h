// The background work of tests: jobs wait until the test runs them, so a test chooses what the
// main loop does while a computation is under way.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Continuation.h"

namespace lorvane::async {

class ManualBackgroundWork final : public BackgroundWork {
public:
    Task<void> run(std::function<void()> job) override;

    // Runs the jobs waiting now, in order, and queues their callers' resumption on their
    // executors; answers how many ran.
    std::size_t runWaiting();
    std::size_t waitingCount() const noexcept { return waiting_.size(); }

private:
    struct Waiting {
        std::function<void()> job;
        Continuation<void> caller;
    };
    std::vector<Waiting> waiting_;
};

}  // namespace lorvane::async
