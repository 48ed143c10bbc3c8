// The test executor: a plain queue run on demand.
#include "LorvaneAsync/ManualExecutor.h"

namespace lorvane::async {

ManualExecutor::~ManualExecutor() {
    // Called here as well as in the base, while jobs_ still exists.
    shutdown();
}

void ManualExecutor::enqueue(Job job) {
    jobs_.push_back(std::move(job));
}

bool ManualExecutor::runOne() {
    // A job that drives the executor again, say through ManualClock::advance, gets false here, so
    // jobs never nest.
    if (jobs_.empty() || running_) {
        return false;
    }
    Job job = std::move(jobs_.front());
    // The job leaves the queue before it runs, as it may post others.
    jobs_.pop_front();
    running_ = true;
    try {
        job();
    } catch (...) {
        reportUnhandled(std::current_exception());
    }
    running_ = false;
    return true;
}

// Jobs posted by the jobs being run are run and counted too.
std::size_t ManualExecutor::runUntilIdle() {
    std::size_t ran = 0;
    while (runOne()) {
        ++ran;
    }
    return ran;
}

}  // namespace lorvane::async
