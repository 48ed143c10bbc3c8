// Background work on a Qt thread pool, through offMain.
#include "LorvaneAsyncQt/ThreadPoolWork.h"

#include "LorvaneAsyncQt/OffMain.h"

namespace lorvane::async {

ThreadPoolWork::ThreadPoolWork(QThreadPool* pool) : pool_(pool ? pool : QThreadPool::globalInstance()) {}

Task<void> ThreadPoolWork::run(std::function<void()> job) { co_await offMain(pool_, std::move(job)); }

}  // namespace lorvane::async
