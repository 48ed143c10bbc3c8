// Tasks: laziness, values and errors through co_await, long chains of awaits.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace task_test {
namespace {

using TaskTest = AsyncTest;

Task<int> twice(int value) {
    co_return value * 2;
}

// Strictly sequential: the second child is not even created before the first has given its value.
// For 3 and 4 this is 6 + 8 = 14.
Task<int> sumOfTwice(int a, int b) {
    int first = co_await twice(a);
    int second = co_await twice(b);
    co_return first + second;
}

Task<void> failWith(int code) {
    throw LoadError(code, "page " + std::to_string(code));
    // Never reached, but the keyword makes this function a coroutine, so the error is thrown when
    // the task is awaited and not when failWith() is called.
    co_return;
}

Task<int> middleLayer(int code) {
    co_await failWith(code);
    co_return 0;
}

TEST_F(TaskTest, AwaitedChildrenGiveTheirValues) {
    EXPECT_EQ(run(sumOfTwice(3, 4)), 14);
}

TEST_F(TaskTest, TaskStartsOnlyWhenAwaited) {
    bool started = false;
    auto body = [&]() -> Task<void> {
        started = true;
        co_return;
    };
    {
        // Destroyed at the end of the block without being awaited, which must not run the body
        // either.
        Task<void> never = body();
        EXPECT_FALSE(started);
    }
    EXPECT_FALSE(started);
    auto parent = [&]() -> Task<void> {
        Task<void> child = body();
        EXPECT_FALSE(started);
        // Awaiting consumes the task, so a named one has to be moved in.
        co_await std::move(child);
        EXPECT_TRUE(started);
    };
    run(parent);
    EXPECT_TRUE(started);
}

TEST_F(TaskTest, ChildErrorReachesEveryAwaitingLayerUnchanged) {
    const LoadError* thrownAt = nullptr;
    auto parent = [&]() -> Task<std::string> {
        try {
            co_await middleLayer(429);
        } catch (const LoadError& error) {
            // Kept only for the null check below; the error may be gone once the handler ends, so
            // it must not be dereferenced later.
            thrownAt = &error;
            co_return std::to_string(error.code) + " " + error.detail;
        }
        co_return "no error";
    };
    EXPECT_EQ(run(parent), "429 page 429");
    ASSERT_NE(thrownAt, nullptr);

    // The same object travels: what the handle rethrows is what the child threw.
    auto handle = spawn(executor, middleLayer(503));
    executor.runUntilIdle();
    try {
        handle.get();
        FAIL() << "expected LoadError";
    } catch (const LoadError& first) {
        // Nested in the first handler so that the first error is still alive while the addresses
        // are compared. get() may be called again and rethrows the stored error each time.
        try {
            handle.get();
        } catch (const LoadError& second) {
            EXPECT_EQ(&first, &second);
            EXPECT_EQ(second.code, 503);
            EXPECT_EQ(second.detail, "page 503");
        }
    }
}

TEST_F(TaskTest, LongChainsOfAwaitsDoNotGrowTheStack) {
    auto loop = []() -> Task<long> {
        long total = 0;
        // Each child finishes without suspending. If every resumption nested inside the previous
        // one, 100000 rounds would exhaust the stack; the total is 100000 * 2.
        for (int i = 0; i < 100000; ++i) {
            total += co_await twice(1);
        }
        co_return total;
    };
    EXPECT_EQ(run(loop), 200000);
}

TEST_F(TaskTest, MoveOnlyValuesTravel) {
    // A unique_ptr cannot be copied, so a copy anywhere between co_return and the awaiting task
    // would not compile.
    auto make = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(7); };
    auto parent = [&]() -> Task<int> {
        std::unique_ptr<int> value = co_await make();
        co_return *value;
    };
    EXPECT_EQ(run(parent), 7);
}

TEST_F(TaskTest, AwaitingAnEmptyTaskIsAnError) {
    auto parent = []() -> Task<void> {
        // A default-constructed task has no coroutine behind it. Awaiting it throws inside the
        // parent, and run() passes the error on.
        Task<int> empty;
        co_await std::move(empty);
    };
    EXPECT_THROW(run(parent), std::logic_error);
}

}  // namespace
}  // namespace task_test
}  // namespace lorvane::async::testing
