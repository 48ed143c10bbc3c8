// The background work of tests: held jobs, run when the test says.
#include "LorvaneAsync/ManualBackgroundWork.h"

#include <exception>
#include <utility>

namespace lorvane::async {

Task<void> ManualBackgroundWork::run(std::function<void()> job) {
    co_await withContinuation<void>([this, &job](Continuation<void> caller) {
        waiting_.push_back(Waiting{std::move(job), std::move(caller)});
    });
}

std::size_t ManualBackgroundWork::runWaiting() {
    // The batch is taken out first: a job that leads to another run() adds to the emptied
    // waiting_, so it neither disturbs this loop nor counts in the result, and waits for the next
    // call.
    std::vector<Waiting> ready = std::exchange(waiting_, {});
    for (Waiting& waiting : ready) {
        try {
            waiting.job();
            waiting.caller.resume();
        } catch (...) {
            // A failed job's error goes to its own caller, and the jobs after it still run.
            waiting.caller.resumeThrowing(std::current_exception());
        }
    }
    return ready.size();
}

}  // namespace lorvane::async
