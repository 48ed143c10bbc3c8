// The track attribution store over the demo catalog on a manual clock: gathering within 80 ms,
// batches of 25 back to back, held traffic, resets that void running reads and the value cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "CatalogFixture.h"
#include "Lorvane/catalog/TrackAttributionStore.h"

namespace lorvane::testing {
namespace attribution_store_test {
namespace {

using namespace std::chrono_literals;

// Without a catalogID the track has only its own id to be read by, which is enough for a catalog
// song but not for a library one.
Track songTrack(ResourceID id, std::optional<ResourceID> catalogID = std::nullopt) {
    Track::Parts parts;
    parts.id = std::move(id);
    parts.title = "Song";
    parts.catalogID = std::move(catalogID);
    return Track(std::move(parts));
}

ResourceID catalogSong(std::string raw) { return ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::catalog}; }
ResourceID librarySong(std::string raw) { return ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::library}; }

class AttributionStoreTest : public ::testing::Test, public CatalogFixture {
protected:
    AttributionStoreTest() {
        // The slot may use notices although it is declared after the store: both members are
        // initialised before the constructor's body runs.
        QObject::connect(&attributions, &TrackAttributionStore::valuesChanged, [this] { ++notices; });
    }

    // Counts requests and not songs, so a full batch of 25 adds one.
    std::size_t songReads() const {
        return std::size_t(std::count(client.paths.begin(), client.paths.end(), "/v1/catalog/us/songs"));
    }
    // The first run lets tasks just requested start their wait at the present time; otherwise the
    // advance would pass before they sleep. The last run carries on whatever the clock woke.
    void settle(std::chrono::milliseconds by) {
        executor.runUntilIdle();
        trafficClock.advance(by);
        executor.runUntilIdle();
    }

    // The executor and the clock come from the base class, so they are built before the store and
    // destroyed after it.
    TrackAttributionStore attributions{executor, trafficClock};
    int notices = 0;
};

TEST_F(AttributionStoreTest, RowsWithinEightyMillisecondsShareBatchesOfTwentyFive) {
    // 30 different songs fill one batch of 25 and leave 5 for a second.
    for (int i = 0; i < 30; ++i) attributions.request(songTrack(catalogSong(demo.songs[std::size_t(i)].id)), *service);
    settle(79ms);
    EXPECT_EQ(songReads(), 0u);
    // 79 + 1 = 80 ms: the gathering ends and both batches are read without a further wait between
    // them.
    settle(1ms);
    EXPECT_EQ(songReads(), 2u);
    EXPECT_EQ(attributions.values().size(), 30u);
    EXPECT_FALSE(attributions.hasBatchTask());
    // One notice for each batch stored, not one for each of the 30 values.
    EXPECT_EQ(notices, 2);
}

TEST_F(AttributionStoreTest, ALibraryTrackIsReadThroughItsCatalogSongAndStoredUnderItsOwnId) {
    const auto& record = demo.librarySongs.front();
    // The two ids part here: the catalog id is what gets read, while the library id is the key the
    // value is stored under.
    const Track track = songTrack(librarySong(record.id), catalogSong(*record.catalogID));
    attributions.request(track, *service);
    // The same track asked for again while it is still gathering must not add a second read.
    attributions.request(track, *service);
    settle(80ms);
    ASSERT_TRUE(attributions.values().count(track.id));
    EXPECT_EQ(attributions.values().at(track.id).id, track.id);
    EXPECT_EQ(songReads(), 1u);

    // Stored, attempted, or readable only from the library: nothing is queued.
    const std::size_t asked = requestCount();
    attributions.request(track, *service);
    // A library song with no catalog id has nothing the batch could ask the catalog for.
    attributions.request(songTrack(librarySong("i.upload")), *service);
    settle(1s);
    EXPECT_EQ(requestCount(), asked);
    EXPECT_FALSE(attributions.hasBatchTask());
}

TEST_F(AttributionStoreTest, AHeldBatchWaitsInPendingUntilTheNextRequest) {
    // The hold outlasts the 80 ms of gathering, so the batch comes due while traffic is still
    // stopped.
    traffic.hold(10s, true);
    attributions.request(songTrack(catalogSong(demo.songs[0].id)), *service);
    settle(80ms);
    EXPECT_EQ(attributions.pendingCount(), 1u);
    // The held song was never sent, so it must not be marked as attempted; that mark would keep
    // later requests from queueing it.
    EXPECT_EQ(attributions.attemptedCount(), 0u);
    EXPECT_FALSE(attributions.hasBatchTask());
    trafficClock.advance(10s);
    // No task was left to retry by itself. This request starts a new batch after the hold is over,
    // and the song still pending goes along with it, which makes two values.
    attributions.request(songTrack(catalogSong(demo.songs[1].id)), *service);
    settle(80ms);
    EXPECT_EQ(attributions.values().size(), 2u);
}

TEST_F(AttributionStoreTest, AResetVoidsTheRunningBatch) {
    // Keeps the client's answer back, so that the batch is still waiting for it when the reset
    // comes.
    client.holding = true;
    attributions.request(songTrack(catalogSong(demo.songs[0].id)), *service);
    settle(80ms);
    attributions.reset();
    client.holding = false;
    // The answer arrives after the reset and must be dropped, or values from before the reset
    // would reappear.
    client.release();
    settle(1s);
    EXPECT_TRUE(attributions.values().empty());
    // The reset also forgets that this song was asked for, so it is queued again and gathers for a
    // full 80 ms: nothing at 79, one value at 80.
    attributions.request(songTrack(catalogSong(demo.songs[0].id)), *service);
    settle(79ms);
    EXPECT_TRUE(attributions.values().empty());
    settle(1ms);
    EXPECT_EQ(attributions.values().size(), 1u);
}

TEST_F(AttributionStoreTest, ALibraryOnlySongIsLoadedOnce) {
    const Track upload = songTrack(librarySong(demo.librarySongs.back().id));
    auto first = start([this, upload]() -> async::Task<void> { co_await attributions.load(upload, *service); });
    auto second = start([this, upload]() -> async::Task<void> { co_await attributions.load(upload, *service); });
    // The clock is not advanced: load() has no gathering time, so running the executor is enough
    // to end both loads.
    executor.runUntilIdle();
    // Taken once both loads are over; a third load finds the value stored and must leave this
    // count as it is.
    const std::size_t asked = requestCount();
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_TRUE(attributions.values().count(upload.id));
    run([this, upload]() -> async::Task<void> { co_await attributions.load(upload, *service); });
    EXPECT_EQ(requestCount(), asked);
}

TEST_F(AttributionStoreTest, ValuesStayWithinTheirCapAndAnUnchangedStoreNotifiesNobody) {
    // One more than the cap of 512: the ids run from s0 to s512, so storing the last one has to
    // push an older one out.
    for (int i = 0; i < 513; ++i) {
        const Track track = songTrack(catalogSong("s" + std::to_string(i)));
        // Gives the value directly, so the cap is reached without any request to the service.
        TrackAttributionStore::Fetch fetch = [track]() -> async::Task<std::optional<SongAttribution>> {
            co_return SongAttribution{.id = track.id, .artists = {}, .album = std::nullopt};
        };
        run([this, track, fetch]() -> async::Task<void> { co_await attributions.attribution(track, fetch); });
    }
    EXPECT_EQ(attributions.values().size(), 512u);
    // The newest value must survive the trimming; the one dropped is among s0 to s511.
    EXPECT_TRUE(attributions.values().count(catalogSong("s512")));
    const int before = notices;
    const Track again = songTrack(catalogSong("s512"));
    TrackAttributionStore::Fetch never = []() -> async::Task<std::optional<SongAttribution>> {
        ADD_FAILURE() << "a stored attribution is not fetched again";
        co_return std::nullopt;
    };
    // The stored value answers this call, so neither the fetch runs nor valuesChanged is sent.
    run([this, again, never]() -> async::Task<void> { co_await attributions.attribution(again, never); });
    EXPECT_EQ(notices, before);
}

}  // namespace
}  // namespace attribution_store_test
}  // namespace lorvane::testing
