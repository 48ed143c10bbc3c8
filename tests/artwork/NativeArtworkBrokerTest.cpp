// The native artwork broker on a manual executor and clocks: which URLs it knows, shared lookups
// and their cancellation, the cache's expiry and bound, resets, and the throttled log.
#include <gtest/gtest.h>

#include "Lorvane/artwork/NativeArtworkBroker.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {
namespace native_artwork_broker_test {
namespace {

using namespace std::chrono_literals;

// Library origin is the default here because the broker registers library items only; a test
// needing a catalog item builds its ID by hand.
ResourceID libraryID(std::string raw, ResourceKind kind = ResourceKind::song) {
    return ResourceID{std::move(raw), kind, ResourceOrigin::library};
}

// A native reference as MusicKit hands it out, at the size its kind is read at.
platform::Artwork nativeArtwork(const std::string& name) {
    return platform::Artwork{"musickit://artwork/" + name + "/{w}x{h}", std::nullopt, std::nullopt};
}
URL nativeURL(const std::string& name, ResourceKind kind = ResourceKind::song) {
    // Identities are found by the full address, size included. A song address built at 320 would
    // not match what the broker registers for songs at 240.
    const int side = kind == ResourceKind::song ? 240 : 320;
    return *nativeArtwork(name).url(side, side);
}

Track song(const ResourceID& id, std::optional<URL> artwork) {
    Track::Parts parts;
    parts.id = id;
    parts.title = "Song " + id.rawValue;
    parts.artworkURL = std::move(artwork);
    return Track(std::move(parts));
}

MusicResource album(const ResourceID& id, std::optional<URL> artwork) {
    MusicResource resource;
    resource.id = id;
    resource.title = "Album " + id.rawValue;
    resource.artworkURL = std::move(artwork);
    return resource;
}

// The broker is the last member, so it is built after everything its loader and log use and
// destroyed before them. Tests steer the loader through `items`, `holding` and `failure`, and read
// `loads` to see how often it was asked.
class NativeArtworkBrokerTest : public ::testing::Test {
protected:
    NativeArtworkBrokerTest() { broker.setRevisionObserver([this] { ++revisionsSeen; }); }

    // The loader: answers from `items` after the sleep clock passes one second, when holding.
    async::Task<std::optional<NativeArtworkResult>> load(ResourceID id) {
        // Counted on entry, so a lookup that is later cancelled or fails still shows up.
        ++loads;
        if (holding) co_await sleeper.sleep(1s);
        // Thrown inside the coroutine, so the broker meets the error where it awaits the loader,
        // just as it would with a failing library request.
        if (failure) std::rethrow_exception(failure);
        const auto found = items.find(id.rawValue);
        // No result at all means the item is missing. An item that exists without a picture is
        // instead an entry in `items` whose artwork is empty; the broker logs the two differently.
        if (found == items.end()) co_return std::nullopt;
        co_return found->second;
    }

    // Each call replaces the identities registered before, so a test must pass all the songs it
    // needs in one list.
    void registerSongs(const std::vector<std::pair<ResourceID, URL>>& songs) {
        UserSnapshot snapshot;
        for (const auto& [id, url] : songs) snapshot.library.push_back(song(id, url));
        broker.updateIdentities(snapshot);
    }

    // Works only while `holding` is false. Nothing here advances the sleep clock, so a held lookup
    // would still be unfinished when the executor runs idle.
    std::optional<platform::Artwork> request(const URL& url) {
        auto handle = async::spawn(executor, broker.artwork(url));
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return handle.get();
    }

    // Compares whole messages, so a search for count=2 does not also match count=25.
    int lines(std::string_view text) const {
        int count = 0;
        for (const auto& message : sink->messages()) count += message == text;
        return count;
    }

    async::ManualExecutor executor;
    // Separate from the wall clock on purpose: this one releases a held loader, while `wall` ages
    // the cache, and a test can move either without the other.
    async::ManualClock sleeper{executor};
    ManualWallClock wall;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    std::map<std::string, NativeArtworkResult> items;
    int loads = 0;
    bool holding = false;
    std::exception_ptr failure;
    int revisionsSeen = 0;
    NativeArtworkBroker broker{executor, wall, Log("NativeArtwork", sink, true), NativeArtworkBroker::defaultMaximumEntries,
                               [this](ResourceID id) { return load(std::move(id)); }};
};

TEST_F(NativeArtworkBrokerTest, RegistersOnlyNativeURLsOfLibraryItemsAndRaisesTheRevision) {
    UserSnapshot snapshot;
    // Songs 1 and 2 share one address and make one identity. The catalog song, the https and file
    // addresses and the song without artwork add none, so album 7 brings the count to two.
    snapshot.library = {song(libraryID("1"), nativeURL("a")), song(libraryID("2"), nativeURL("a")),
                        song(ResourceID{"3", ResourceKind::song, ResourceOrigin::catalog}, nativeURL("b")),
                        song(libraryID("4"), URL::make("https://is1.mzstatic.com/x.jpg")),
                        song(libraryID("5"), URL::make("file:///x.jpg")), song(libraryID("6"), std::nullopt)};
    snapshot.libraryResources = {album(libraryID("7", ResourceKind::album), nativeURL("c", ResourceKind::album))};
    broker.updateIdentities(snapshot);

    EXPECT_EQ(broker.identityCount(), 2u);
    // The revision rises once per update, not once per address.
    EXPECT_EQ(broker.revision(), 1u);
    EXPECT_EQ(revisionsSeen, 1);
    EXPECT_EQ(lines("Native artwork song outcome=registered count=1"), 1);
    EXPECT_EQ(lines("Native artwork album outcome=registered count=1"), 1);
    EXPECT_EQ(lines("Native artwork artist outcome=registered count=0"), 1);

    // An empty snapshot still logs the three kinds and raises the revision; its totals run on.
    broker.updateIdentities(UserSnapshot{});
    EXPECT_EQ(broker.identityCount(), 0u);
    EXPECT_EQ(broker.revision(), 2u);
    // The second update adds 0 to a running total of 1, so it writes the same count=1 line again.
    EXPECT_EQ(lines("Native artwork song outcome=registered count=1"), 2);
}

TEST_F(NativeArtworkBrokerTest, URLsThatAreNotRegisteredNativeReferencesAreNeverLookedUp) {
    registerSongs({{libraryID("1"), nativeURL("a")}});
    for (const char* text : {"https://is1.mzstatic.com/a.jpg", "file:///a.jpg", "HTTP://example.com/a.jpg",
                             "musickit://artwork/unknown/240x240"}) {
        EXPECT_FALSE(request(*URL::make(text))) << text;
    }
    // `items` is empty, so a lookup would have returned nothing either; the zero is what proves
    // the loader was not asked.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(lines("Native artwork unknown outcome=unregisteredURL count=3"), 1);
}

TEST_F(NativeArtworkBrokerTest, ConcurrentReadersShareOneLookupAndTheResultIsCachedFor300Seconds) {
    registerSongs({{libraryID("1"), nativeURL("a")}});
    items["1"] = NativeArtworkResult{libraryID("1"), nativeArtwork("a")};
    // Keeps the first lookup open until the second reader has arrived; otherwise the second could
    // be served from the cache and sharing would go untested.
    holding = true;

    auto first = async::spawn(executor, broker.artwork(nativeURL("a")));
    auto second = async::spawn(executor, broker.artwork(nativeURL("a")));
    executor.runUntilIdle();
    // Advancing wakes the loader, and the executor must then run to carry its result to both
    // readers.
    sleeper.advance(1s);
    executor.runUntilIdle();

    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_EQ(first.get(), nativeArtwork("a"));
    EXPECT_EQ(second.get(), nativeArtwork("a"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(broker.pendingCount(), 0u);

    holding = false;
    // Only the sleep clock moved during the lookup, so the entry's age starts at 0. At 299 s it is
    // still served; one second later, at exactly 300, it has expired. The read at 299 did not
    // extend its life, or the second lookup would not happen.
    wall.advance(299);
    EXPECT_EQ(request(nativeURL("a")), nativeArtwork("a"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(lines("Native artwork song outcome=cached count=1"), 1);
    wall.advance(1);
    EXPECT_EQ(request(nativeURL("a")), nativeArtwork("a"));
    EXPECT_EQ(loads, 2);
}

TEST_F(NativeArtworkBrokerTest, ACancelledReaderLeavesTheLookupToTheOthersAndTheLastOneCancelsIt) {
    registerSongs({{libraryID("1"), nativeURL("a")}});
    items["1"] = NativeArtworkResult{libraryID("1"), nativeArtwork("a")};
    holding = true;

    auto first = async::spawn(executor, broker.artwork(nativeURL("a")));
    auto second = async::spawn(executor, broker.artwork(nativeURL("a")));
    executor.runUntilIdle();
    first.cancel();
    executor.runUntilIdle();
    // The second reader still waits, so the shared lookup must survive the first one's
    // cancellation.
    EXPECT_EQ(broker.pendingCount(), 1u);
    sleeper.advance(1s);
    executor.runUntilIdle();
    EXPECT_EQ(second.get(), nativeArtwork("a"));
    EXPECT_FALSE(first.get());

    wall.advance(400);  // expired: the next readers start a new lookup
    auto third = async::spawn(executor, broker.artwork(nativeURL("a")));
    auto fourth = async::spawn(executor, broker.artwork(nativeURL("a")));
    executor.runUntilIdle();
    third.cancel();
    fourth.cancel();
    executor.runUntilIdle();
    // With no reader left the lookup is dropped at once, before the loader's second has passed.
    EXPECT_EQ(broker.pendingCount(), 0u);
    // Moves past the hold so that a result still on its way would have had its chance to reach the
    // cancelled readers.
    sleeper.advance(1s);
    executor.runUntilIdle();
    EXPECT_FALSE(third.get());
    EXPECT_FALSE(fourth.get());
    EXPECT_EQ(lines("Native artwork song outcome=canceled count=1"), 1);
}

TEST_F(NativeArtworkBrokerTest, WalksTheCandidatesInOrderUntilOneGivesArtwork) {
    const URL url = nativeURL("shared");
    // Four songs share one address, which makes them all candidates for it. Only "d" can give
    // artwork and it stands last, so four loads mean that each of the others was tried and passed
    // over.
    registerSongs({{libraryID("c"), url}, {libraryID("a"), url}, {libraryID("b"), url}, {libraryID("d"), url}});
    // "a" is missing, "b" answers for another item, "c" has no artwork, "d" a rotated one.
    items["b"] = NativeArtworkResult{libraryID("other"), nativeArtwork("shared")};
    items["c"] = NativeArtworkResult{libraryID("c"), std::nullopt};
    // The item matches but its address has changed since it was registered. The new artwork is
    // still delivered, so this candidate logs both urlRotated and delivered.
    items["d"] = NativeArtworkResult{libraryID("d"), nativeArtwork("rotated")};

    EXPECT_EQ(request(url), nativeArtwork("rotated"));
    EXPECT_EQ(loads, 4);
    for (const char* outcome : {"sdkItemMissing", "idMismatch", "sdkArtworkMissing", "urlRotated", "delivered"}) {
        EXPECT_EQ(lines(std::string("Native artwork song outcome=") + outcome + " count=1"), 1) << outcome;
    }
}

TEST_F(NativeArtworkBrokerTest, ALoaderErrorEndsTheLookupAndIsLoggedWithItsClass) {
    const URL url = nativeURL("a");
    // The second candidate is there to show the difference from a missing item: an error stops the
    // walk, so `loads` stays at 1.
    registerSongs({{libraryID("1"), url}, {libraryID("2"), url}});
    failure = std::make_exception_ptr(std::runtime_error("request failed"));

    EXPECT_FALSE(request(url));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(lines("Native artwork song outcome=sdkError count=1"), 1);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(sink->messages().back().rfind("Native artwork error class=", 0), 0u);
}

TEST_F(NativeArtworkBrokerTest, AnErrorWithADomainIsLoggedWithItsDomainAndCode) {
    // An error that carries a domain and code is logged with the domain in place of the class
    // name, followed by the code.
    struct DeniedError : Error {
        std::string description() const override { return "denied"; }
        std::string domain() const override { return "Lorvane.DeniedError"; }
        int code() const override { return 3; }
    };
    const URL url = nativeURL("a");
    registerSongs({{libraryID("1"), url}});
    failure = std::make_exception_ptr(DeniedError());

    EXPECT_FALSE(request(url));
    EXPECT_EQ(sink->messages().back(), "Native artwork error class=Lorvane.DeniedError code=3 count=1");
}

TEST_F(NativeArtworkBrokerTest, RememberRecordsOnlyMatchingArtworkAndTheCacheKeepsItsBound) {
    NativeArtworkBroker small{executor, wall, Log("NativeArtwork", sink), 2, [this](ResourceID id) { return load(std::move(id)); }};
    // A song ID with an address at the album size of 320 does not match the 240 that songs are
    // read at, so not even the identity is recorded.
    small.remember(nativeArtwork("wrong-size"), nativeURL("wrong-size", ResourceKind::album), libraryID("0"));
    EXPECT_EQ(small.identityCount(), 0u);

    for (const char* name : {"a", "b"}) small.remember(nativeArtwork(name), nativeURL(name), libraryID(name));
    // Reading "a" makes "b" the least recently used, so adding "c" to a cache of two pushes out
    // "b". Without this read "a" would go instead.
    auto refresh = async::spawn(executor, small.artwork(nativeURL("a")));  // "a" is now the newer
    executor.runUntilIdle();
    small.remember(nativeArtwork("c"), nativeURL("c"), libraryID("c"));
    EXPECT_EQ(small.cachedCount(), 2u);

    for (const char* name : {"a", "c"}) {
        auto handle = async::spawn(executor, small.artwork(nativeURL(name)));
        executor.runUntilIdle();
        EXPECT_EQ(handle.get(), nativeArtwork(name));
    }
    EXPECT_EQ(loads, 0);
    // Eviction removes the cached artwork but not the identity, so "b" is still known and goes to
    // the loader rather than being refused as unregistered.
    auto evicted = async::spawn(executor, small.artwork(nativeURL("b")));
    executor.runUntilIdle();
    EXPECT_EQ(loads, 1);

    // A bound of 0 still keeps one entry: "b" replaces "a" and the count stays at 1.
    NativeArtworkBroker tiny{executor, wall, Log("NativeArtwork", sink), 0, [this](ResourceID id) { return load(std::move(id)); }};
    for (const char* name : {"a", "b"}) tiny.remember(nativeArtwork(name), nativeURL(name), libraryID(name));
    EXPECT_EQ(tiny.cachedCount(), 1u);
}

TEST_F(NativeArtworkBrokerTest, AResetDuringALookupLeavesItsReadersWithoutArtwork) {
    registerSongs({{libraryID("1"), nativeURL("a")}});
    items["1"] = NativeArtworkResult{libraryID("1"), nativeArtwork("a")};
    holding = true;

    auto reader = async::spawn(executor, broker.artwork(nativeURL("a")));
    executor.runUntilIdle();
    // The loader is still asleep at this point. Its second passes afterwards, and the old lookup
    // must neither reach the reader nor refill the cache.
    broker.reset();
    sleeper.advance(1s);
    executor.runUntilIdle();

    ASSERT_TRUE(reader.isFinished());
    EXPECT_FALSE(reader.get());
    // Registering the song raised the revision to 1 and the reset to 2.
    EXPECT_EQ(broker.revision(), 2u);
    EXPECT_EQ(broker.cachedCount(), 0u);
    EXPECT_EQ(broker.identityCount(), 1u) << "a reset keeps the identities";

    broker.clearIdentities();
    EXPECT_EQ(broker.identityCount(), 0u);
    // Clearing the identities leaves the revision alone, unlike an update with an empty snapshot,
    // which raises it.
    EXPECT_EQ(broker.revision(), 2u);
}

TEST_F(NativeArtworkBrokerTest, TheLogWritesTheFirstThreeAndEvery25thOccurrence) {
    // Each call adds 1, so the running total passes through every value from 1 to 50 and the loop
    // below can ask which of them were written.
    for (int i = 0; i < 50; ++i) broker.logOutcome(NativeArtworkOutcome::lookup, "song", 1);
    std::vector<int> written;
    for (int total = 1; total <= 50; ++total) {
        if (lines("Native artwork song outcome=lookup count=" + std::to_string(total)) == 1) written.push_back(total);
    }
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 25, 50}));
}

TEST_F(NativeArtworkBrokerTest, TheAuditRunsOnlyInDevelopmentBuildsAndOnlyForNativeSamples) {
    UserSnapshot snapshot;
    // The only song has an https address, so the audit finds no native song to sample; the album
    // is the one native candidate.
    snapshot.library = {song(libraryID("1"), URL::make("https://is1.mzstatic.com/a.jpg"))};
    snapshot.libraryResources = {album(libraryID("2", ResourceKind::album), nativeURL("album", ResourceKind::album))};
    broker.updateIdentities(snapshot);
    items["2"] = NativeArtworkResult{libraryID("2", ResourceKind::album), nativeArtwork("album")};

    // The bundle ID without the .dev ending goes first. Both audits write to the same sink, so in
    // the other order the development run's lines would already be there and the zero could not
    // hold.
    auto release = async::spawn(executor, broker.auditSchemes(snapshot, "com.example.lorvane"));
    executor.runUntilIdle();
    EXPECT_EQ(lines("Native artwork album outcome=sampleStarted count=1"), 0);

    auto dev = async::spawn(executor, broker.auditSchemes(snapshot, "com.example.lorvane.dev"));
    executor.runUntilIdle();
    EXPECT_EQ(lines("Native artwork album outcome=sampleStarted count=1"), 1);
    EXPECT_EQ(lines("Native artwork album outcome=sampleResolved count=1"), 1);
    EXPECT_EQ(lines("Native artwork song outcome=sampleStarted count=1"), 0);
}

}  // namespace
}  // namespace native_artwork_broker_test
}  // namespace lorvane
