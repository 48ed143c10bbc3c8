// The runtime on the real Qt main loop: timers, the thread pool and the way back to the main
// thread. The first test waits for real time, because what it checks is the loop itself.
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
namespace qt_runtime_test {
namespace {

using namespace std::chrono_literals;

struct DecodeError : std::exception {
    const char* what() const noexcept override { return "undecodable"; }
};

QStringList qtWarnings;

void noteQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        qtWarnings << text;
    }
}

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

// QTimer counts milliseconds in an int: a sleep past 24.8 days must still arm its timer (Qt refuses
// a negative interval with a warning, and the task would never wake). Cancelling ends it at once.
TEST(QtRuntimeTest, ALongSleepArmsItsTimerAndCancellingEndsItAtOnce) {
    QtExecutor executor;
    SystemContinuousClock clock;
    bool asleep = false;
    auto sleeper = [&]() -> Task<void> {
        asleep = true;
        co_await clock.sleep(std::chrono::days(30));
    };

    qtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&noteQtWarning);
    auto sleeping = spawn(executor, sleeper);
    EXPECT_FALSE(asleep);  // posted to the loop, never run inside the call
    const bool started = QTest::qWaitFor([&] { return asleep; }, 1000);
    sleeping.cancel();
    const bool ended = QTest::qWaitFor([&] { return sleeping.isFinished(); }, 1000);
    qInstallMessageHandler(previous);

    ASSERT_TRUE(started);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(qtWarnings.isEmpty()) << qtWarnings.join('\n').toStdString();
    EXPECT_THROW(sleeping.get(), CancellationError);
}

}  // namespace
}  // namespace qt_runtime_test
}  // namespace lorvane::async
