// In a ThreadSanitizer build: once a test has started another program (the private bus's daemon, a
// child process), the sanitizer still follows a hand-over from the test's main thread to another
// thread through a mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PrivateBus.h"

#if defined(__SANITIZE_THREAD__)
namespace {
std::atomic<int> sanitizerReports{0};
}  // namespace

// The sanitizer calls this for every report it prints; the runtime's own is an empty weak default.
extern "C" void __tsan_on_report(const void*) { sanitizerReports.fetch_add(1); }
#endif

namespace lorvane::testing {
namespace {

#if defined(__SANITIZE_THREAD__)
// Hands a filled vector to another thread under a mutex; the reports the sanitizer made meanwhile.
int reportsOverAHandOver() {
    const int before = sanitizerReports.load();
    std::mutex mutex;
    std::condition_variable given;
    std::vector<int> handed;
    bool ready = false;
    int sum = 0;
    std::thread reader([&] {
        std::unique_lock lock(mutex);
        given.wait(lock, [&] { return ready; });
        sum = std::accumulate(handed.begin(), handed.end(), 0);
    });
    {
        std::lock_guard lock(mutex);
        handed.assign(100, 7);
        ready = true;
    }
    given.notify_one();
    reader.join();
    EXPECT_EQ(sum, 700);
    return sanitizerReports.load() - before;
}
#endif

TEST(PrivateBusUnderSanitizer, AHandOverAfterTheDaemonStartsIsFollowed) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build follows hand-overs";
#else
    PrivateBus bus;
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    EXPECT_EQ(reportsOverAHandOver(), 0) << "the sanitizer lost the main thread's locks";
#endif
}

TEST(ChildProcessUnderSanitizer, AHandOverAfterAChildEndsIsFollowed) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build follows hand-overs";
#else
    test::ChildProcess child("sh", {.arguments = {"-c", "echo started"}});
    ASSERT_TRUE(child.wait(std::chrono::minutes(1))) << "sh did not end";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.output(), "started\n");
    EXPECT_EQ(reportsOverAHandOver(), 0) << "the sanitizer lost the main thread's locks";
#endif
}

}  // namespace
}  // namespace lorvane::testing
