// Steps spread over turns: one per turn, in the order added, the first behind what the adding turn
// queued; at once when the pace says so; dropped with the queue.
#include <gtest/gtest.h>

#include "Lorvane/views/TurnQueue.h"

#include <QCoreApplication>

#include <optional>
#include <string>
#include <vector>

namespace lorvane {
namespace turn_queue_test {
namespace {

struct Recorded {
    std::vector<std::string> ran;
    QObject context;

    // Two steps, the first adding a third, and then an event the adding turn queues itself.
    void start(TurnQueue& turns) {
        turns.add([this, &turns] {
            ran.push_back("first");
            turns.add([this] { ran.push_back("added by the first"); });
        });
        turns.add([this] { ran.push_back("second"); });
        QMetaObject::invokeMethod(&context, [this] { ran.push_back("queued by the adding turn"); }, Qt::QueuedConnection);
    }
    // What one turn of the loop runs: the events queued before it began.
    std::vector<std::string> turn() {
        ran.clear();
        QCoreApplication::sendPostedEvents();
        return ran;
    }
};

using Steps = std::vector<std::string>;

TEST(TurnQueueTest, OneStepPerTurnBehindWhatTheAddingTurnQueued) {
    Recorded recorded;
    TurnQueue turns(TurnQueue::Pace::turnByTurn);
    recorded.start(turns);
    EXPECT_TRUE(recorded.ran.empty());
    EXPECT_EQ(recorded.turn(), Steps{"queued by the adding turn"});
    EXPECT_EQ(recorded.turn(), Steps{"first"});
    EXPECT_EQ(recorded.turn(), Steps{"second"});
    EXPECT_FALSE(turns.isIdle());
    EXPECT_EQ(recorded.turn(), Steps{"added by the first"});
    EXPECT_TRUE(turns.isIdle());
    EXPECT_EQ(recorded.turn(), Steps{});
}

TEST(TurnQueueTest, AtOnceRunsEachStepAsItIsAddedAndStepsAddedByAStepAfterIt) {
    Recorded recorded;
    TurnQueue turns(TurnQueue::Pace::atOnce);
    recorded.start(turns);
    EXPECT_EQ(recorded.ran, (Steps{"first", "added by the first", "second"}));
    EXPECT_TRUE(turns.isIdle());
}

TEST(TurnQueueTest, StepsStillWaitingGoWithTheQueue) {
    Recorded recorded;
    std::optional<TurnQueue> turns(std::in_place, TurnQueue::Pace::turnByTurn);
    recorded.start(*turns);
    EXPECT_EQ(recorded.turn(), Steps{"queued by the adding turn"});
    turns.reset();
    EXPECT_EQ(recorded.turn(), Steps{});
}

}  // namespace
}  // namespace turn_queue_test
}  // namespace lorvane
