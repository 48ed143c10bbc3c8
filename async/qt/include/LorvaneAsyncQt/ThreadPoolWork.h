// Background work on a Qt thread pool: the job runs on one of its threads and the caller resumes
// on the main loop through its executor.
#pragma once

#include <QThreadPool>

#include "LorvaneAsync/BackgroundWork.h"

namespace lorvane::async {

class ThreadPoolWork final : public BackgroundWork {
public:
    // Qt's global pool when none is given; a given pool outlives this.
    explicit ThreadPoolWork(QThreadPool* pool = nullptr);
    Task<void> run(std::function<void()> job) override;

private:
    QThreadPool* pool_;
};

}  // namespace lorvane::async
