// Shared loads per key: joining, leaving, errors, and the sweeps by key family.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "Lorvane/catalog/SharedReads.h"

namespace lorvane::testing {
namespace shared_reads_test {
namespace {

// A load the test finishes by hand, counting how often it started.
struct Gate {
    int started = 0;
    bool cancelled = false;
    // Parked loads in the order they started waiting. An entry stays here until open() takes it,
    // even after its load was cancelled.
    std::vector<async::Continuation<void>> waiting;

    // Calling load() starts nothing: the count rises only when the returned closure is called and
    // its coroutine runs. The closure keeps a pointer to this gate, so the gate must outlive every
    // load made from it.
    SharedReads<int>::Load load(int value) {
        return [this, value]() -> async::Task<int> {
            ++started;
            auto body = [this] {
                auto park = [this](async::Continuation<void> c) { waiting.push_back(c); };
                return async::withContinuation<void>(park);
            };
            // The handler only sets a flag and resumes nothing, so a cancelled load stays parked
            // and can still end late, when open() is called. The tests on late outcomes depend on
            // this.
            auto onCancel = [this] { cancelled = true; };
            co_await async::withCancellationHandler(std::move(body), std::move(onCancel));
            co_return value;
        };
    }
    void open() {
        // Taking the list out before resuming means that a load parking again during the loop
        // lands in the emptied list rather than in the one being walked, and that no continuation
        // is resumed twice.
        for (const auto& c : std::exchange(waiting, {})) c.resume();
    }
};

class SharedReadsTest : public ::testing::Test {
protected:
    // Key and load are copied into the closure, since the coroutine reads them after ask() has
    // returned. The read makes progress only when the test runs the executor.
    async::TaskHandle<int> ask(std::string key, SharedReads<int>::Load load) {
        return async::spawn(executor, [this, key, load]() -> async::Task<int> { co_return co_await reads.value(key, load); });
    }

    // Declared before reads, which is built on it and is therefore destroyed first.
    async::ManualExecutor executor;
    SharedReads<int> reads{executor};
    Gate gate;
};

TEST_F(SharedReadsTest, CallersOfOneKeyShareOneLoadAndTheJoinersLoadIsNeverCalled) {
    Gate other;
    auto first = ask("US:en_US:search:rain:0", gate.load(7));
    auto second = ask("US:en_US:search:rain:0", other.load(8));
    // Both callers are queued before this first run, so the second finds the first one's load
    // still parked and joins it.
    executor.runUntilIdle();
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(first.get(), 7);
    EXPECT_EQ(second.get(), 7);
    EXPECT_EQ(gate.started, 1);
    EXPECT_EQ(other.started, 0);
    EXPECT_EQ(reads.loadingCount(), 0u);
}

TEST_F(SharedReadsTest, AThousandConcurrentReadsOfOneKeyRunExactlyOneLoad) {
    std::vector<async::TaskHandle<int>> callers;
    for (int i = 0; i < 1000; ++i) callers.push_back(ask("US:en_US:home", gate.load(i)));
    executor.runUntilIdle();
    EXPECT_EQ(reads.waiterCount("US:en_US:home"), 1000u);
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(gate.started, 1);
    // Each caller offered its own number, 0 to 999. The shared answer is 0 because the first
    // caller's load is the one that ran.
    for (const auto& caller : callers) EXPECT_EQ(caller.get(), 0);
}

TEST_F(SharedReadsTest, ACancelledWaiterLeavesAloneAndTheLastOneCancelsTheLoad) {
    auto first = ask("k", gate.load(1));
    auto second = ask("k", gate.load(2));
    executor.runUntilIdle();
    first.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(first), "cancelled");
    EXPECT_FALSE(gate.cancelled);
    gate.open();
    executor.runUntilIdle();
    // The value is 1, not 2: the load brought by the cancelled first caller goes on for the
    // second, whose own load was never called.
    EXPECT_EQ(second.get(), 1);

    // The only waiter leaves: the read goes and its load is cancelled; the next call loads anew.
    auto only = ask("k", gate.load(3));
    executor.runUntilIdle();
    only.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(only), "cancelled");
    EXPECT_TRUE(gate.cancelled);
    EXPECT_FALSE(reads.isLoading("k"));
    auto again = ask("k", gate.load(4));
    executor.runUntilIdle();
    // This resumes two parked loads, the cancelled one of value 3 and the new one of value 4. The
    // caller must get 4.
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(again.get(), 4);
    // The three starts are the loads of values 1, 3 and 4.
    EXPECT_EQ(gate.started, 3);
}

TEST_F(SharedReadsTest, AFailedLoadReachesEveryWaiterAndTheNextCallLoadsAgain) {
    // Parks on the shared gate before throwing, so that both callers are waiting on the same load
    // when it fails.
    SharedReads<int>::Load failing = [this]() -> async::Task<int> {
        ++gate.started;
        auto park = [this](async::Continuation<void> c) { gate.waiting.push_back(c); };
        co_await async::withContinuation<void>(park);
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    };
    auto first = ask("k", failing);
    auto second = ask("k", failing);
    executor.runUntilIdle();
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(first), "resourceUnavailable");
    EXPECT_EQ(failureOf(second), "resourceUnavailable");
    auto third = ask("k", gate.load(5));
    executor.runUntilIdle();
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(third.get(), 5);
    // One start for the failing load that both callers shared, and one for the load of value 5.
    EXPECT_EQ(gate.started, 2);
}

TEST_F(SharedReadsTest, AnAlreadyCancelledCallerStartsNothing) {
    auto caller = ask("k", gate.load(1));
    // Cancelled before the executor has run at all, so the caller reaches the read already
    // cancelled.
    caller.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(caller), "cancelled");
    EXPECT_EQ(gate.started, 0);
    EXPECT_FALSE(reads.isLoading("k"));
}

TEST_F(SharedReadsTest, CancelAllEndsEveryWaiterAndDropsLateOutcomesEvenUnderANewRead) {
    // A gate apart from the fixture's, so that the swept loads can be ended while the new read's
    // load stays parked.
    Gate late;
    auto a = ask("a", late.load(1));
    auto b = ask("b", late.load(2));
    executor.runUntilIdle();
    reads.cancelAll();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(a), "cancelled");
    EXPECT_EQ(failureOf(b), "cancelled");
    auto fresh = ask("a", gate.load(10));
    executor.runUntilIdle();
    late.open();  // the swept loads end now; their outcomes must not reach the new read
    executor.runUntilIdle();
    // Had the late load of value 1 been taken for the new read's outcome, the read would be over
    // here and the caller would hold 1 instead of 10.
    EXPECT_TRUE(reads.isLoading("a"));
    gate.open();
    executor.runUntilIdle();
    EXPECT_EQ(fresh.get(), 10);
}

// Which in-flight keys each sweep ends. A term may itself contain another family's marker: only
// the read key's own beginning decides.
TEST_F(SharedReadsTest, SweepsEndTheReadsOfTheirFamilyOnly) {
    // The third key contains the search marker inside a song picker term, and the fifth the
    // suggestions marker inside a search term. The last key belongs to no sweep here and must
    // survive all four.
    const std::vector<std::string> keys{
        "US:en_US:search:rain:0",
        "US:en_US:song-picker-search:rain:0",
        "US:en_US:song-picker-search:a:search:b:0",
        "US:en_US:suggestions:v1:rain",
        "US:en_US:search:x:suggestions:y:0",
        "US:en_US:library-account-playlists-v1",
        "US:en_US:library-account-playlists-v2",
        "US:en_US:tracks:library:appleMusicAPI:p.123",
    };
    // The set names exactly the keys that the sweep ends; every other key must still be loading
    // afterwards.
    struct Case {
        const char* sweep;
        std::function<void(SharedReads<int>&)> run;
        std::set<std::string> ended;
    };
    const std::vector<Case> cases{
        {"search", [](SharedReads<int>& r) { r.cancelSearchReads(); },
         {"US:en_US:search:rain:0", "US:en_US:search:x:suggestions:y:0"}},
        {"song picker", [](SharedReads<int>& r) { r.cancelSongPickerReads(); },
         {"US:en_US:song-picker-search:rain:0", "US:en_US:song-picker-search:a:search:b:0"}},
        {"suggestions", [](SharedReads<int>& r) { r.cancelSuggestionReads(); }, {"US:en_US:suggestions:v1:rain"}},
        {"account playlists", [](SharedReads<int>& r) { r.cancelAccountPlaylistReads(); },
         {"US:en_US:library-account-playlists-v1", "US:en_US:library-account-playlists-v2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        Gate local;
        std::map<std::string, async::TaskHandle<int>> callers;
        for (const auto& key : keys) callers.emplace(key, ask(key, local.load(1)));
        executor.runUntilIdle();
        c.run(reads);
        executor.runUntilIdle();
        for (const auto& key : keys) {
            EXPECT_EQ(reads.isLoading(key), c.ended.count(key) == 0) << key;
        }
        // Ends the surviving loads with their value and lets the swept ones finish too, before the
        // gate they point to goes out of scope.
        local.open();
        executor.runUntilIdle();
        for (const auto& [key, caller] : callers) {
            EXPECT_EQ(failureOf(caller), c.ended.count(key) ? "cancelled" : "none") << key;
        }
    }
}

}  // namespace
}  // namespace shared_reads_test
}  // namespace lorvane::testing
