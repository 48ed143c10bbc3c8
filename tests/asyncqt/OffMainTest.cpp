// offMain with functions that own heap data, driven step by step: the worker pool is waited for,
// the posted way back is delivered, and the manual executor resumes the task.
#include <string>

#include <QCoreApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/OffMain.h"

namespace lorvane::async {
namespace off_main_test {
namespace {

class OffMainTest : public ::testing::Test {
protected:
    // Runs the task until it waits for the pool, lets the pool finish, and brings the result back.
    template <class Body>
    auto runThroughPool(Body body) {
        auto handle = spawn(executor, std::move(body));
        executor.runUntilIdle();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return handle.get();
    }

    ManualExecutor executor;
    QThreadPool pool;
};

// A closure that owns a string must be freed exactly once (AddressSanitizer reports a double free
// otherwise), whether the function gives a value, gives nothing or throws.
TEST_F(OffMainTest, AFunctionOwningHeapDataIsRunOnceAndFreedOnce) {
    const std::string text(64, 'x');  // longer than the small-string buffer: it lives on the heap

    auto valued = [&]() -> Task<std::string> {
        auto function = [text] { return text + "!"; };
        co_return co_await offMain(&pool, function);
    };
    EXPECT_EQ(runThroughPool(valued), text + "!");

    std::size_t seen = 0;
    auto voided = [&]() -> Task<void> {
        auto function = [text, &seen] { seen = text.size(); };
        co_await offMain(&pool, std::move(function));
    };
    runThroughPool(voided);
    EXPECT_EQ(seen, text.size());

    auto throwing = [&]() -> Task<int> {
        auto function = [text]() -> int { throw std::runtime_error(text); };
        co_return co_await offMain(&pool, function);
    };
    EXPECT_THROW(runThroughPool(throwing), std::runtime_error);
}

}  // namespace
}  // namespace off_main_test
}  // namespace lorvane::async
