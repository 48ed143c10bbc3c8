// Background work on a thread pool of its own, through offMain.
#include "LorvaneAsyncQt/ThreadPoolWork.h"

#include "LorvaneAsyncQt/OffMain.h"

namespace lorvane::async {

ThreadPoolWork::ThreadPoolWork(int threads) { pool_.setMaxThreadCount(threads); }

ThreadPoolWork::~ThreadPoolWork() { pool_.waitForDone(); }

Task<void> ThreadPoolWork::run(std::function<void()> job) {
    if (closed_) {
        job();
        co_return;
    }
    co_await offMain(&pool_, std::move(job));
}

void ThreadPoolWork::close() {
    closed_ = true;
    pool_.waitForDone();
}

}  // namespace lorvane::async
