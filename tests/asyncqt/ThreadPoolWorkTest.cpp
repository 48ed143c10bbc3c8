// The background work on a thread pool of its own, closed by its owner: closing waits for the job
// under way, which may read what the owner destroys next, and a job given later runs in place.
#include <atomic>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/ThreadPoolWork.h"

namespace lorvane::async {
namespace thread_pool_work_test {
namespace {

TEST(ThreadPoolWorkTest, ClosingWaitsForTheJobUnderWayAndRunsALaterJobOnTheCallersThread) {
    ManualExecutor executor;
    ThreadPoolWork work;
    // What the job reads, as a member of the work's owner would be: destroyed right after the close.
    auto owned = std::make_unique<int>(7);
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    std::atomic<int> read{0};
    auto held = spawn(executor, [&]() -> Task<void> {
        co_await work.run([&, value = owned.get()] {
            started = true;
            started.notify_all();
            released.wait(false);
            read = *value;
        });
    });
    executor.runUntilIdle();
    started.wait(false);
    // Let go from another thread whenever it comes to it: the close returns only after the job.
    std::thread opener([&] {
        released = true;
        released.notify_all();
    });
    work.close();
    EXPECT_EQ(read.load(), 7);
    owned.reset();
    opener.join();

    std::thread::id ranOn;
    auto later = spawn(executor, [&]() -> Task<void> {
        co_await work.run([&] { ranOn = std::this_thread::get_id(); });
    });
    executor.runUntilIdle();
    EXPECT_TRUE(later.isFinished());
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // The held job's end was posted to the application; its task resumes from there.
    QCoreApplication::sendPostedEvents();
    executor.runUntilIdle();
    EXPECT_TRUE(held.isFinished());
}

}  // namespace
}  // namespace thread_pool_work_test
}  // namespace lorvane::async
