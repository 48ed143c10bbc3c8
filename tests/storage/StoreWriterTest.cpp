// The store's writer running a work on the whole store: on its own thread, after the saves queued
// before it and before those queued after it, with its result or its error back on the main loop.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>
#include <stdexcept>
#include <thread>

#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/storage/StoreWriter.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace store_writer_test {
namespace {

std::shared_ptr<const UserSnapshot> pinned(int n) {
    UserSnapshot snapshot;
    snapshot.pins.push_back(pin(n));
    return std::make_shared<const UserSnapshot>(std::move(snapshot));
}

TEST(StoreWriter, AWorkRunsOnTheWriterBetweenTheSavesAroundIt) {
    auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
    store->load();
    StoreWriter writer(store);
    async::ManualExecutor executor;
    // Held by the test until the save after the work is queued; the work waits for it.
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);

    writer.enqueue(pinned(1));
    struct Seen {
        std::thread::id thread;
        std::shared_ptr<const UserSnapshot> stored;
    };
    std::optional<Seen> seen;
    auto handle = async::spawn(executor, [&]() -> async::Task<void> {
        seen = co_await writer.withStore([&gate](LocalStore& lent) {
            const std::lock_guard<std::mutex> opened(gate);
            return Seen{std::this_thread::get_id(), lent.lastSnapshot()};
        });
    });
    executor.runUntilIdle();
    // Queued while the work holds the store: committed after it.
    writer.enqueue(pinned(2));
    EXPECT_EQ(writer.worksOut(), 1);
    held.unlock();
    runWithWriters(executor, {&writer});
    writer.waitForQueue();

    ASSERT_TRUE(seen);
    EXPECT_NE(seen->thread, std::this_thread::get_id());
    ASSERT_TRUE(seen->stored);
    EXPECT_EQ(*seen->stored, *pinned(1));
    EXPECT_EQ(*store->lastSnapshot(), *pinned(2));

    // A work that throws hands its error to the task that waits for it.
    bool thrown = false;
    auto failing = async::spawn(executor, [&]() -> async::Task<void> {
        try {
            co_await writer.withStore([](LocalStore&) -> int { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            thrown = true;
        }
    });
    runWithWriters(executor, {&writer});
    EXPECT_TRUE(thrown);
    EXPECT_EQ(writer.worksOut(), 0);
}

// Driven by hand, nothing runs until the test steps the queue, one turn a step, in queue order:
// the saves before a work as one commit, the work, the saves after it.
TEST(StoreWriter, SteppedByHandItRunsOneTurnAStepOnTheCallingThread) {
    auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
    store->load();
    StoreWriter writer(store, StoreWriter::Drive::byHand);
    async::ManualExecutor executor;
    std::vector<quint64> committed;
    QObject::connect(&writer, &StoreWriter::committed,
                     [&committed](quint64 ticket, std::exception_ptr error) { if (!error) committed.push_back(ticket); });

    const StoreWriter::Ticket first = writer.enqueue(pinned(1));
    const StoreWriter::Ticket second = writer.enqueue(pinned(2));
    std::optional<std::thread::id> workThread;
    std::shared_ptr<const UserSnapshot> seen;
    auto handle = async::spawn(executor, [&]() -> async::Task<void> {
        co_await writer.withStore([&](LocalStore& lent) {
            workThread = std::this_thread::get_id();
            seen = lent.lastSnapshot();
        });
    });
    executor.runUntilIdle();
    const StoreWriter::Ticket third = writer.enqueue(pinned(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(writer.commits(), 0u);
    EXPECT_FALSE(workThread);

    ASSERT_TRUE(writer.step());
    QCoreApplication::processEvents();
    EXPECT_EQ(writer.commits(), 1u);
    EXPECT_EQ(committed, (std::vector<quint64>{first, second}));
    EXPECT_FALSE(workThread);

    ASSERT_TRUE(writer.step());
    EXPECT_EQ(workThread, std::this_thread::get_id());
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, *pinned(2));
    EXPECT_EQ(writer.commits(), 1u);

    ASSERT_TRUE(writer.step());
    EXPECT_FALSE(writer.step());
    QCoreApplication::processEvents();
    executor.runUntilIdle();
    EXPECT_EQ(committed, (std::vector<quint64>{first, second, third}));
    EXPECT_EQ(writer.worksOut(), 0);
    EXPECT_EQ(*store->lastSnapshot(), *pinned(3));
}

// A writer with a thread of its own refuses a step by hand, which would run a turn beside its thread.
TEST(StoreWriter, OnItsOwnThreadItRefusesAStepByHand) {
    auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
    store->load();
    StoreWriter writer(store);
    writer.enqueue(pinned(1));
    EXPECT_THROW(writer.step(), std::logic_error);
    writer.waitForQueue();
    EXPECT_EQ(writer.commits(), 1u);
    EXPECT_EQ(*store->lastSnapshot(), *pinned(1));
}

}  // namespace
}  // namespace store_writer_test
}  // namespace lorvane::test
