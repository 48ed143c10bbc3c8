// offMain with functions that own heap data, driven step by step: the worker pool is waited for,
// the posted way back is delivered, and the manual executor resumes the task; and, in a
// ThreadSanitizer build, one pool thread running one function after another.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/OffMain.h"

#if defined(__SANITIZE_THREAD__)
namespace {
std::atomic<int> sanitizerReports{0};
}  // namespace

// The sanitizer calls this for every report it prints; the runtime's own is an empty weak default.
extern "C" void __tsan_on_report(const void*) { sanitizerReports.fetch_add(1); }
#endif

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

// A pool thread kept between functions gets each one through the pool's own lock, which the
// sanitizer cannot see: everything the function holds must be built before it is handed over.
TEST_F(OffMainTest, AReusedPoolThreadSeesTheWholeFunction) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build follows hand-overs";
#else
    pool.setMaxThreadCount(1);
    const int before = sanitizerReports.load();
    std::vector<std::thread::id> threads;
    for (int run = 0; run < 5; ++run) {
        const std::string text(64, static_cast<char>('a' + run));
        auto body = [&]() -> Task<std::string> {
            co_return co_await offMain(&pool, [text, &threads] {
                threads.push_back(std::this_thread::get_id());
                return text + "!";
            });
        };
        auto handle = spawn(executor, std::move(body));
        // Not waitForDone: it ends the pool's threads, and the next function would meet a new one.
        while (!handle.isFinished()) {
            executor.runUntilIdle();
            QCoreApplication::sendPostedEvents();
            std::this_thread::yield();
        }
        EXPECT_EQ(handle.get(), text + "!");
    }
    ASSERT_EQ(threads.size(), 5u);
    for (const std::thread::id thread : threads) EXPECT_EQ(thread, threads.front()) << "the pool thread was not reused";
    EXPECT_EQ(sanitizerReports.load() - before, 0);
#endif
}

}  // namespace
}  // namespace off_main_test
}  // namespace lorvane::async
