// A few threads that decode a load's rows while the store is still being read: the reading thread
// hands over one job per batch of rows and runs the oldest itself whenever the helpers lag behind.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lorvane {

class BatchDecoder {
public:
    // `helpers` threads beside the caller's, started once there is more than one job; with none,
    // every job runs in the caller's thread.
    explicit BatchDecoder(std::size_t helpers);
    // Jobs not yet started are dropped; running ones are waited for.
    ~BatchDecoder();
    BatchDecoder(const BatchDecoder&) = delete;
    BatchDecoder& operator=(const BatchDecoder&) = delete;

    // After a job has failed, later ones are dropped: the load is read again another way.
    void add(std::function<void()> job);
    // Runs or waits for every job added, then rethrows the first failure.
    void finish();

private:
    void work();
    // Runs the oldest job with the lock released; called with the lock held and jobs waiting.
    void runOldest(std::unique_lock<std::mutex>& lock);
    void stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    std::size_t added_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    const std::size_t helpers_;
    // Last: joined before the queue they read is destroyed.
    std::vector<std::jthread> threads_;
};

}  // namespace lorvane
