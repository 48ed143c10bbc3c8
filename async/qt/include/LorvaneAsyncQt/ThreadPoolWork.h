// Background work on a thread pool of its own: the job runs on one of its threads and the caller
// resumes on the main loop through its executor.
#pragma once

#include <QThreadPool>

#include "LorvaneAsync/BackgroundWork.h"

namespace lorvane::async {

class ThreadPoolWork final : public BackgroundWork {
public:
    explicit ThreadPoolWork(int threads = 2);
    // Waits for the jobs under way: each posts its end to the application, which must still be
    // there to take it.
    ~ThreadPoolWork() override;
    Task<void> run(std::function<void()> job) override;
    // Waits for the jobs under way (each posts its end, which nobody may take any more); a job
    // given afterwards runs at once on the caller's thread. Main thread only, like run.
    void close() override;

private:
    QThreadPool pool_;
    bool closed_ = false;
};

}  // namespace lorvane::async
