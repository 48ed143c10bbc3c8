// Steps spread over turns: one per turn, in the order added, the first behind what the adding turn
// queued, each behind the repaint of what the step before it built; at once when the pace says so;
// dropped with the queue.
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
    // What one turn of the loop runs: the events queued before it began. Turns that ran nothing
    // recorded are left out.
    std::vector<std::string> turn() {
        for (int empty = 0; empty < 4; ++empty) {
            ran.clear();
            QCoreApplication::sendPostedEvents();
            if (!ran.empty()) break;
        }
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

// The stand-in of a repaint, queued as Qt queues one: behind every other event. A key press
// comes in while it paints.
class Repaint final : public QObject {
public:
    Repaint(std::vector<std::string>& ran, std::string after) : ran_(ran), after_(std::move(after)) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) return QObject::event(event);
        ran_.push_back("repaint after " + after_);
        QMetaObject::invokeMethod(this, [&ran = ran_, after = after_] { ran.push_back("key during the repaint after " + after); },
                                  Qt::QueuedConnection);
        deleteLater();
        return true;
    }

private:
    std::vector<std::string>& ran_;
    std::string after_;
};

// Each step waits for the repaint of what the turn before it built, the adding turn's too, and
// what comes in while that repaint runs goes first: no turn paints two steps' widgets at once.
TEST(TurnQueueTest, EachStepWaitsForTheRepaintOfTheTurnBeforeIt) {
    std::vector<std::string> ran;
    TurnQueue turns(TurnQueue::Pace::turnByTurn);
    turns.add([&] {
        ran.push_back("first");
        new Repaint(ran, "first");
    });
    turns.add([&] { ran.push_back("second"); });
    new Repaint(ran, "the adding turn");
    for (int turn = 0; turn < 12 && (!turns.isIdle() || ran.size() < 6); ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (Steps{"repaint after the adding turn", "key during the repaint after the adding turn", "first",
                          "repaint after first", "key during the repaint after first", "second"}));
}

}  // namespace
}  // namespace turn_queue_test
}  // namespace lorvane
