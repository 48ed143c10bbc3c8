// postQueuedCall from a thread of its own: the job runs on the context's thread and sees what the
// sending thread wrote (the check ThreadSanitizer makes in scripts/tsan), or goes with its context.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "LorvaneAsyncQt/QueuedCall.h"

namespace lorvane::async {
namespace queued_call_test {
namespace {

// Spins the loop until held() or a generous limit; the heartbeat lets a wait see the deadline.
template <class Condition>
bool spinUntil(Condition held) {
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    QTimer heartbeat;
    heartbeat.start(std::chrono::milliseconds(5));
    while (!held()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TEST(QueuedCallTest, AJobFromAnotherThreadRunsOnceOnTheContextsThreadAndSeesWhatThatThreadWrote) {
    QObject context;
    int runs = 0;
    QThread* ranOn = nullptr;
    std::string seen;
    // Not joined until the job ran: only the queued call orders the write before the read.
    std::thread sender([&] {
        auto written = std::make_unique<std::string>(64, 'x');  // on the heap, written by this thread
        postQueuedCall(&context, [&, written = std::shared_ptr<std::string>(std::move(written))] {
            ++runs;
            ranOn = QThread::currentThread();
            seen = *written;
        });
    });
    const bool ran = spinUntil([&] { return runs > 0; });
    sender.join();
    ASSERT_TRUE(ran);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, context.thread());
    EXPECT_EQ(seen, std::string(64, 'x'));
}

TEST(QueuedCallTest, AJobWhoseContextGoesFirstNeverRunsAndWhatItHeldIsFreed) {
    auto held = std::make_shared<std::string>(64, 'y');
    const std::weak_ptr<std::string> watch = held;
    bool ran = false;
    {
        QObject context;
        std::thread([&] { postQueuedCall(&context, [&ran, held = std::move(held)] { ran = true; }); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace queued_call_test
}  // namespace lorvane::async
