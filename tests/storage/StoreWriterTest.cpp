// The store's writer running a work on the whole store: on its own thread, after the saves queued
// before it and before those queued after it, with its result or its error back on the main loop.
#include <gtest/gtest.h>

#include <mutex>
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

}  // namespace
}  // namespace store_writer_test
}  // namespace lorvane::test
