// The artist picker's search on a manual clock: white space searches nothing, fast typing asks
// once for the final text, an old answer that arrives late is dropped, a failure shows only for
// its own text, and a cancelled run leaves the busy flag to the newer one.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "Lorvane/screens/DiscoveryArtistSearch.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"

namespace lorvane {
namespace discovery_artist_search_test {
namespace {

using Answer = async::Continuation<std::vector<MusicResource>>;

MusicResource artist(const std::string& name) {
    return MusicResource{.id = ResourceID{"id-" + name, ResourceKind::artist}, .title = name};
}

class DiscoveryArtistSearchTest : public ::testing::Test {
protected:
    void type(const std::string& text) {
        search.setQuery(text);
        executor.runUntilIdle();
    }
    void wait(std::chrono::milliseconds duration) {
        clock.advance(duration);
        executor.runUntilIdle();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& found : search.artists()) out.push_back(found.title);
        return out;
    }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, Answer>> pending;
    DiscoveryArtistSearch search{
        [this](std::string term) -> async::Task<std::vector<MusicResource>> {
            asked.push_back(term);
            // Its own statement: GCC 12 may destroy a setup written inside co_await twice.
            auto keep = [this, term](Answer answer) { pending.emplace_back(term, answer); };
            co_return co_await async::withContinuation<std::vector<MusicResource>>(keep);
        },
        executor, clock};
};

TEST_F(DiscoveryArtistSearchTest, SpacesOnlySearchNothing) {
    type("   \n ");
    wait(std::chrono::seconds(2));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(search.isLoading());
    EXPECT_FALSE(search.failed());
}

TEST_F(DiscoveryArtistSearchTest, FastTypingSearchesOnceForTheFinalTrimmedText) {
    for (const char* text : {"r", "ra", "rad", "radi", " radio "}) {
        type(text);
        EXPECT_TRUE(search.isLoading()) << text;
        wait(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(asked.empty());
    wait(std::chrono::milliseconds(150));
    ASSERT_EQ(asked, (std::vector<std::string>{"radio"}));
    pending.back().second.resume({artist("Radiohead")});
    executor.runUntilIdle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Radiohead"}));
    EXPECT_FALSE(search.isLoading());
}

TEST_F(DiscoveryArtistSearchTest, ALateOldAnswerIsDropped) {
    type("abba");
    wait(DiscoveryArtistSearch::pause);
    ASSERT_EQ(asked.size(), 1u);
    type("abc");
    pending.front().second.resume({artist("ABBA")});
    executor.runUntilIdle();
    EXPECT_TRUE(search.artists().empty());
    EXPECT_TRUE(search.isLoading());
    wait(DiscoveryArtistSearch::pause);
    ASSERT_EQ(asked.size(), 2u);
    pending.back().second.resume({artist("ABC")});
    executor.runUntilIdle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"ABC"}));
    EXPECT_FALSE(search.isLoading());
}

TEST_F(DiscoveryArtistSearchTest, ACancelledRunForTheSameTrimmedTextLeavesTheSpinnerOn) {
    type("abba");
    wait(DiscoveryArtistSearch::pause);
    // A trailing space is the same search; the older run ends cancelled while the newer waits.
    type("abba ");
    pending.front().second.resume({artist("ABBA")});
    executor.runUntilIdle();
    EXPECT_TRUE(search.isLoading());
    wait(DiscoveryArtistSearch::pause);
    pending.back().second.resume({artist("ABBA")});
    executor.runUntilIdle();
    EXPECT_FALSE(search.isLoading());
    EXPECT_EQ(titles(), (std::vector<std::string>{"ABBA"}));
}

TEST_F(DiscoveryArtistSearchTest, AFailureShowsForItsTextAndEditingClearsIt) {
    type("queen");
    wait(DiscoveryArtistSearch::pause);
    pending.back().second.resumeThrowing(std::make_exception_ptr(std::runtime_error("offline")));
    executor.runUntilIdle();
    EXPECT_TRUE(search.failed());
    EXPECT_FALSE(search.isLoading());
    type("queens");
    EXPECT_FALSE(search.failed());
    EXPECT_TRUE(search.isLoading());
}

}  // namespace
}  // namespace discovery_artist_search_test
}  // namespace lorvane
