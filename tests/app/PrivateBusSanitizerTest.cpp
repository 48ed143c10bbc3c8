// In a ThreadSanitizer build: once the tests' private bus has started its daemon, the sanitizer
// still follows a hand-over from the test's main thread to another thread through a mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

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

TEST(PrivateBusUnderSanitizer, AHandOverAfterTheDaemonStartsIsFollowed) {
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "only a ThreadSanitizer build follows hand-overs";
#else
    PrivateBus bus;
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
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
    EXPECT_EQ(sanitizerReports.load(), before) << "the sanitizer lost the main thread's locks";
#endif
}

}  // namespace
}  // namespace lorvane::testing
