// BackgroundWork: where a task sends a whole-library computation so the main loop stays free; the
// task resumes on its own executor once the job has ended. A job reads only values no thread
// changes (a snapshot's shared lists) and owns everything it writes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "LorvaneAsync/Task.h"

namespace lorvane::async {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Runs job and resumes the caller after it; the job's exception is thrown in the caller.
    virtual Task<void> run(std::function<void()> job) = 0;
    // Returns once every job under way has ended; any job given later runs in its caller's turn.
    // The owner calls it before anything a job may read goes, whatever order its members go in.
    virtual void close() {}
};

// Runs each job at once, in the caller's turn: for a model driven by a test's executor.
class InPlaceWork final : public BackgroundWork {
public:
    Task<void> run(std::function<void()> job) override;
};

// function() through work; answers its result.
template <class Function>
Task<std::invoke_result_t<Function&>> compute(BackgroundWork& work, Function function) {
    using R = std::invoke_result_t<Function&>;
    // Written by the job, read here once the job has ended and this task has resumed.
    auto result = std::make_shared<std::optional<R>>();
    std::function<void()> job = [result, function = std::move(function)]() mutable { result->emplace(function()); };
    co_await work.run(std::move(job));
    co_return std::move(**result);
}

}  // namespace lorvane::async
