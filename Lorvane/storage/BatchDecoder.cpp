// The decoding helpers' queue: one lock, helpers woken per job, the caller helping when behind.
#include "Lorvane/storage/BatchDecoder.h"

#include <utility>

namespace lorvane {

namespace {

// Jobs waiting per thread before the reading thread decodes one itself: more would only hold
// more rows' bytes in memory, which a fresh process pays for page by page.
constexpr std::size_t backlogPerThread = 2;

}  // namespace

BatchDecoder::BatchDecoder(std::size_t helpers) : helpers_(helpers) {}

BatchDecoder::~BatchDecoder() { stop(); }

void BatchDecoder::add(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    if (failure_) return;
    jobs_.push_back(std::move(job));
    ++added_;
    // A single job (a small store) is not worth a thread.
    if (added_ == 2 && helpers_ > 0) {
        threads_.reserve(helpers_);
        for (std::size_t helper = 0; helper < helpers_; ++helper) threads_.emplace_back([this] { work(); });
    }
    if (threads_.empty() || jobs_.size() > backlogPerThread * (threads_.size() + 1)) {
        runOldest(lock);
    } else {
        wake_.notify_one();
    }
}

void BatchDecoder::finish() {
    {
        std::unique_lock lock(mutex_);
        while (!jobs_.empty()) runOldest(lock);
        settled_.wait(lock, [this] { return running_ == 0; });
    }
    stop();
    if (failure_) std::rethrow_exception(failure_);
}

void BatchDecoder::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        runOldest(lock);
    }
}

void BatchDecoder::runOldest(std::unique_lock<std::mutex>& lock) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    // The job's captures (a batch's bytes) go before the lock is taken again.
    job = nullptr;
    lock.lock();
    --running_;
    if (failure && !failure_) {
        failure_ = failure;
        jobs_.clear();
    }
    if (running_ == 0) settled_.notify_all();
}

void BatchDecoder::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    threads_.clear();
}

}  // namespace lorvane
