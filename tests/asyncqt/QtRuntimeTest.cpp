// The runtime on the real Qt main loop: the one test that waits for real time, because what it
// checks is the loop itself (timers, the thread pool and the way back to the main thread).
#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/LorvaneAsyncQt.h"

namespace lorvane::async {
namespace {

using namespace std::chrono_literals;

struct DecodeError : std::exception {
    const char* what() const noexcept override { return "undecodable"; }
};

TEST(QtRuntimeTest, SleepsAndOffMainWorkResumeOnTheMainThreadOfTheEventLoop) {
    QtExecutor executor;
    SystemContinuousClock clock;
    QThread* const mainThread = QCoreApplication::instance()->thread();

    Duration slept{};
    QThread* wokeOn = nullptr;
    auto sleeper = [&]() -> Task<void> {
        const Instant start = clock.now();
        co_await clock.sleep(50ms);
        slept = clock.now() - start;
        wokeOn = QThread::currentThread();
    };

    QThread* workedOn = nullptr;
    QThread* resumedOn = nullptr;
    std::string failure;
    auto worker = [&]() -> Task<void> {
        auto work = [] { return QThread::currentThread(); };
        workedOn = co_await offMain(work);
        resumedOn = QThread::currentThread();
        auto failing = []() -> int { throw DecodeError(); };
        try {
            co_await offMain(failing);
        } catch (const DecodeError& error) {
            failure = error.what();
        }
    };

    // A function still running when its task is cancelled: it finishes, its result is dropped.
    std::atomic<bool> release{false};
    std::atomic<bool> functionEnded{false};
    auto blocked = [&] {
        while (!release.load()) {
            std::this_thread::sleep_for(1ms);
        }
        functionEnded = true;
        return 5;
    };
    auto cancelledWork = [&]() -> Task<int> { co_return co_await offMain(blocked); };

    auto sleeping = spawn(executor, sleeper);
    auto working = spawn(executor, worker);
    auto cancelled = spawn(executor, cancelledWork);
    auto canceller = [&]() -> Task<void> {
        co_await clock.sleep(10ms);
        cancelled.cancel();
        co_await clock.sleep(10ms);
        EXPECT_FALSE(cancelled.isFinished());  // waits for the function, which cannot be stopped
        release = true;
    };
    spawn(executor, canceller);

    const bool ended = QTest::qWaitFor(
        [&] { return sleeping.isFinished() && working.isFinished() && cancelled.isFinished(); }, 5000);
    ASSERT_TRUE(ended);

    EXPECT_GE(slept, 50ms);
    EXPECT_EQ(wokeOn, mainThread);
    EXPECT_NE(workedOn, nullptr);
    EXPECT_NE(workedOn, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(failure, "undecodable");
    EXPECT_TRUE(functionEnded);
    EXPECT_THROW(cancelled.get(), CancellationError);
}

}  // namespace
}  // namespace lorvane::async
