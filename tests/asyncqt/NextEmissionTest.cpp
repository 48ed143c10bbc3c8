// Waiting for one emission of a signal: the arguments as a value, the sender's death, cancellation,
// and the connections that must be gone once the wait is over.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/NextEmission.h"

namespace lorvane::async {
namespace next_emission_test {
namespace {

class Emitter : public QObject {
    Q_OBJECT
public:
    // How many connections still listen, to each of the signals and to the emitter's end.
    int listeners() const {
        return receivers(SIGNAL(pinged())) + receivers(SIGNAL(counted(int))) +
               receivers(SIGNAL(named(QString, int))) + receivers(SIGNAL(destroyed(QObject*)));
    }

signals:
    void pinged();
    void counted(int count);
    void named(const QString& name, int rank);
};

class NextEmissionTest : public ::testing::Test {
protected:
    ManualExecutor executor;
    Emitter emitter;
};

TEST_F(NextEmissionTest, GivesTheArgumentsOfOneEmissionAndIgnoresTheNext) {
    int pings = 0;
    std::optional<int> count;
    std::optional<std::tuple<QString, int>> named;
    auto waiter = [&]() -> Task<void> {
        co_await nextEmission(&emitter, &Emitter::pinged);
        ++pings;
        count = co_await nextEmission(&emitter, &Emitter::counted);
        named = co_await nextEmission(&emitter, &Emitter::named);
    };
    auto handle = spawn(executor, waiter);
    executor.runUntilIdle();

    emit emitter.counted(1);  // not yet waited for
    emit emitter.pinged();
    EXPECT_EQ(pings, 0);  // resumed through the executor, never inside the emission
    executor.runUntilIdle();
    EXPECT_EQ(pings, 1);
    EXPECT_FALSE(count.has_value());

    emit emitter.counted(7);
    emit emitter.counted(8);
    executor.runUntilIdle();
    EXPECT_EQ(count, 7);

    emit emitter.named(QStringLiteral("first"), 2);
    emit emitter.named(QStringLiteral("second"), 3);
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    handle.get();
    EXPECT_EQ(named, std::make_tuple(QStringLiteral("first"), 2));
    EXPECT_EQ(emitter.listeners(), 0);

    emit emitter.pinged();
    emit emitter.counted(9);
    executor.runUntilIdle();
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(count, 7);
}

TEST_F(NextEmissionTest, EndsWithCancellationWhenTheSenderDiesOrTheTaskIsCancelled) {
    auto sender = std::make_unique<Emitter>();
    auto orphaned = spawn(executor, [&]() -> Task<int> { co_return co_await nextEmission(sender.get(), &Emitter::counted); });
    auto cancelled = spawn(executor, [&]() -> Task<int> { co_return co_await nextEmission(&emitter, &Emitter::counted); });
    executor.runUntilIdle();
    EXPECT_EQ(emitter.listeners(), 2);

    sender.reset();
    cancelled.cancel();
    EXPECT_EQ(emitter.listeners(), 0);  // disconnected inside cancel()
    emit emitter.counted(3);
    executor.runUntilIdle();

    ASSERT_TRUE(orphaned.isFinished());
    ASSERT_TRUE(cancelled.isFinished());
    EXPECT_THROW(orphaned.get(), CancellationError);
    EXPECT_THROW(cancelled.get(), CancellationError);
}

TEST_F(NextEmissionTest, ATaskCancelledBeforeWaitingNeverConnects) {
    auto waiter = [&]() -> Task<void> { co_await nextEmission(&emitter, &Emitter::pinged); };
    auto handle = spawn(executor, waiter);
    handle.cancel();  // before the task first runs
    executor.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_THROW(handle.get(), CancellationError);
    EXPECT_EQ(emitter.listeners(), 0);
}

// A waiting task destroyed with its executor takes its connections along: a later emission
// reaches nothing.
TEST_F(NextEmissionTest, ATaskDestroyedWhileWaitingLeavesNoConnection) {
    {
        ManualExecutor shortLived;
        spawn(shortLived, [&]() -> Task<void> { co_await nextEmission(&emitter, &Emitter::pinged); });
        shortLived.runUntilIdle();
        EXPECT_EQ(emitter.listeners(), 2);  // the signal and the sender's end
    }
    EXPECT_EQ(emitter.listeners(), 0);
    emit emitter.pinged();
}

}  // namespace
}  // namespace next_emission_test
}  // namespace lorvane::async

#include "NextEmissionTest.moc"
