// The executor of tests: jobs wait in a queue until the test runs them, so every interleaving is
// chosen by the test and nothing depends on real time.
#pragma once

#include <cstddef>
#include <deque>

#include "LorvaneAsync/Executor.h"

namespace lorvane::async {

class ManualExecutor final : public Executor {
public:
    ManualExecutor() = default;
    ~ManualExecutor() override;

    // Runs the oldest queued job; false when none was queued.
    bool runOne();

    // Runs jobs, including those they queue, until none is left; returns how many ran. Called
    // from inside a job it does nothing: jobs never nest.
    std::size_t runUntilIdle();

    std::size_t pendingCount() const noexcept { return jobs_.size(); }
    bool isRunning() const noexcept { return running_; }

protected:
    void enqueue(Job job) override;

private:
    std::deque<Job> jobs_;
    bool running_ = false;
};

}  // namespace lorvane::async
