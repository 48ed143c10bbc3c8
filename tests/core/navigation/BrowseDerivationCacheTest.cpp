// The memo of derived browse lists: keys, expiry, windows, revisions and the home content.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/navigation/BrowseDerivationCache.h"

namespace lorvane {
namespace browse_derivation_cache_test {
namespace {

using fixtures::catalogSong;
using fixtures::track;

// Plays the part of the costly derivation and counts how often it runs. Tests pass it through
// std::ref, so the calls are counted on their own object even where the callable is copied, and
// they can change list or expiry between asks.
struct Builder {
    int calls = 0;
    std::vector<int> list{1, 2, 3};
    // Far enough away that a list never expires unless a test sets an earlier date.
    Date expiry = distantFuture;
    auto operator()() {
        ++calls;
        return std::pair(list, expiry);
    }
};

TEST(BrowseArrayCacheTest, BuildsOncePerKeyAndForEveryChangedField) {
    BrowseArrayCache<int> cache;
    Builder builder;
    const BrowseDerivationKey base{.revisions = {1, 2}};
    cache.cachedValues(base, Date(0), std::ref(builder));
    EXPECT_EQ(builder.calls, 1);  // the first ask builds although the expiry is far away
    cache.cachedValues(base, Date(5), std::ref(builder));
    EXPECT_EQ(builder.calls, 1);

    // Each copy differs from base in exactly one field, so a field left out of the key comparison
    // would show up as a missing build.
    std::vector<BrowseDerivationKey> changed(6, base);
    changed[0].filter = "x";
    changed[1].sort = BrowseSort::title;
    changed[2].category = BrowseCategory::songs;
    changed[3].collection = BrowseCollection::library;
    changed[4].resourceKind = ResourceKind::album;
    changed[5].revisions = {1, 3};
    for (const auto& key : changed) {
        const int before = builder.calls;
        cache.cachedValues(key, Date(5), std::ref(builder));
        cache.cachedValues(base, Date(5), std::ref(builder));
        // One build is for the changed key and one for base, which the changed key has pushed out:
        // by default the cache keeps a single list.
        EXPECT_EQ(builder.calls, before + 2);
    }
}

TEST(BrowseArrayCacheTest, AnAskAtTheExpiryRebuilds) {
    BrowseArrayCache<int> cache;
    Builder builder;
    builder.expiry = Date(10);
    cache.cachedValues({}, Date(0), std::ref(builder));
    // A list is valid only while now is before its expiry: 9.999 is still served, 10 builds again.
    cache.cachedValues({}, Date(9.999), std::ref(builder));
    EXPECT_EQ(builder.calls, 1);
    cache.cachedValues({}, Date(10), std::ref(builder));
    EXPECT_EQ(builder.calls, 2);
}

TEST(BrowseArrayCacheTest, Windows) {
    BrowseArrayCache<int> cache;
    Builder builder;
    cache.cachedValues({}, Date(0), std::ref(builder));
    struct Case {
        std::int64_t limit;
        std::vector<int> window;
    };
    // Limits of zero or below give an empty window, and a limit beyond the end gives the whole
    // list.
    for (const Case& c : {Case{-1, {}}, Case{0, {}}, Case{2, {1, 2}}, Case{3, {1, 2, 3}}, Case{50, {1, 2, 3}}}) {
        EXPECT_EQ(cache.limitedWindow(c.limit), c.window) << c.limit;
    }
    const auto computed = cache.windowBuildCount();
    // The loop ended with a limit of 50, so this repeats the last request and must be answered
    // without computing a window.
    cache.limitedWindow(50);
    EXPECT_EQ(cache.windowBuildCount(), computed);

    builder.list = {9};
    cache.cachedValues({.filter = "new"}, Date(0), std::ref(builder));
    EXPECT_EQ(cache.limitedWindow(50), std::vector<int>{9});  // a rebuild forgets the window
}

TEST(BrowseArrayCacheTest, KeepsAFewListsAndTakesThemBackUntilTheyExpire) {
    BrowseArrayCache<int> cache(2);
    Builder builder;
    const BrowseDerivationKey home{.revisions = {1}};
    const BrowseDerivationKey albums{.category = BrowseCategory::albums, .revisions = {1}};
    const BrowseDerivationKey artists{.category = BrowseCategory::artists, .revisions = {1}};
    // Each ask offers a fresh list, so the returned values show whether the builder ran: getting
    // the older list back means it was kept. The result is returned as a copy and later asks
    // cannot change it.
    const auto ask = [&](const BrowseDerivationKey& key, std::vector<int> list, Date now = Date(0)) {
        builder.list = std::move(list);
        return cache.cachedValues(key, now, std::ref(builder));
    };
    ask(home, {1});
    ask(albums, {2});
    // Computes a window for albums first, so that one left over after the switch to home would
    // show up as {2}.
    cache.limitedWindow(5);
    const auto changes = cache.changeCount();
    EXPECT_EQ(ask(home, {9}), std::vector<int>{1});  // taken back, not built
    EXPECT_EQ(builder.calls, 2);
    EXPECT_EQ(cache.changeCount(), changes + 1);  // what is given out changed all the same
    EXPECT_EQ(cache.limitedWindow(5), std::vector<int>{1});  // the window follows the list taken back
    EXPECT_EQ(cache.key(), home);

    ask(artists, {3});  // the least recently used (albums) makes room
    EXPECT_EQ(ask(home, {9}), std::vector<int>{1});
    // Albums was dropped for artists, so this is the fourth build. It pushes out artists in turn,
    // because home was used more recently.
    EXPECT_EQ(ask(albums, {4}), std::vector<int>{4});
    EXPECT_EQ(builder.calls, 4);

    BrowseDerivationKey newer = albums;
    // Same category with another revision: a kept list must not be served for newer data.
    newer.revisions = {2};
    EXPECT_EQ(ask(newer, {5}), std::vector<int>{5});
    EXPECT_EQ(builder.calls, 5);

    // The expiry belongs to each list and is fixed when it is built. The list for newer was built
    // with the far date and outlives Date(20), while artists, built from here on, ends at 10.
    builder.expiry = Date(10);
    ask(artists, {7});
    EXPECT_EQ(ask(artists, {8}, Date(5)), std::vector<int>{7});
    EXPECT_EQ(ask(newer, {8}, Date(20)), std::vector<int>{5});  // it does not expire
    EXPECT_EQ(ask(artists, {8}, Date(20)), std::vector<int>{8});  // it did: built again
    EXPECT_EQ(builder.calls, 7);

    // Drops the kept lists too, not just the current one, so newer has to be built an eighth time.
    cache.forget();
    EXPECT_EQ(ask(newer, {9}), std::vector<int>{9});
    EXPECT_EQ(builder.calls, 8);
}

TEST(BrowseDerivationCacheTest, OnlyThePartsThatChangedAdvance) {
    BrowseDerivationCache cache;
    UserSnapshot before;
    before.library = {track(catalogSong("a"))};
    // Comparing a snapshot with itself must leave the counters alone, or every save would discard
    // the derived lists.
    cache.advanceRevisions(before, before);
    EXPECT_EQ(cache.revisions.library, 0u);

    UserSnapshot after = before;
    after.history.push_back(ListeningSession{UUID(), track(catalogSong("h")), Date(1), Date(2), 1});
    cache.advanceRevisions(before, after);
    EXPECT_EQ(cache.revisions.history, 1u);
    // The counters are unsigned and small here, so a sum of zero means that none of the three
    // moved.
    EXPECT_EQ(cache.revisions.library + cache.revisions.preferences + cache.revisions.pins, 0u);

    // Adding one to the largest value gives 0, which is well defined for unsigned numbers.
    // Revisions can therefore be compared for equality only, not for which is newer.
    cache.revisions.pins = UINT64_MAX;
    after.pins.push_back(PinnedResource{});
    cache.advanceRevisions(before, after);
    EXPECT_EQ(cache.revisions.pins, 0u);  // wraps
}

TEST(BrowseDerivationCacheTest, HomeIsRebuiltForItsSourcesAndWhenARestEnds) {
    BrowseDerivationCache cache;
    UserSnapshot snapshot;
    const TrackPreference resting{track(catalogSong("r")), TrackAffinity::liked, Date(1), std::nullopt, Date(100)};
    const TrackPreference endsNow{track(catalogSong("n")), TrackAffinity::liked, Date(1), std::nullopt, Date(50)};
    snapshot.preferences = {resting, endsNow};

    // At 50 one rest has just ended and the other runs until 100, so 100 is the next moment at
    // which home changes. Taking 50 as the expiry would make the list stale at once and the ask at
    // 99 would build again.
    cache.cachedHome(snapshot, {}, Date(50));
    EXPECT_EQ(cache.homeBuildCount(), 1);
    cache.revisions.library += 1;  // the imported library is not part of home
    cache.cachedHome(snapshot, {}, Date(99));
    EXPECT_EQ(cache.homeBuildCount(), 1);  // a rest ending at the build time is no future expiry
    const HomeSelection& later = cache.cachedHome(snapshot, {}, Date(100));
    EXPECT_EQ(cache.homeBuildCount(), 2);
    // With the second rest over, both liked tracks are shown.
    EXPECT_EQ(later.tracks.size(), 2u);

    // Pointers let the loop raise the real counters one at a time, and each must cause exactly one
    // build. The library counter is left out because it was shown above to have no effect.
    for (std::uint64_t* counter : {&cache.revisions.pins, &cache.revisions.playlists, &cache.revisions.preferences,
                                   &cache.revisions.history, &cache.revisions.recent}) {
        const auto builds = cache.homeBuildCount();
        ++*counter;
        cache.cachedHome(snapshot, {}, Date(100));
        EXPECT_EQ(cache.homeBuildCount(), builds + 1);
    }
}

TEST(BrowseDerivationCacheTest, HomeReadsThePreferencesItIsGivenThroughTheKeptIndex) {
    BrowseDerivationCache cache;
    UserSnapshot before;
    before.preferences = {TrackPreference{track(catalogSong("a"), "a"), TrackAffinity::liked, Date(1), std::nullopt, std::nullopt}};
    EXPECT_EQ(cache.cachedHome(before, {}, Date(10)).tracks.size(), 1u);
    EXPECT_TRUE(cache.preferenceIndex.holds(before.preferences));

    // A like stored since: the home follows the new list, not the index kept for the old one.
    UserSnapshot after = before;
    after.preferences.push_back(
        TrackPreference{track(catalogSong("b"), "b"), TrackAffinity::liked, Date(2), std::nullopt, std::nullopt});
    // Has to run before the next ask: it moves the preferences revision, by which the cached home
    // is recognised as out of date.
    cache.advanceRevisions(before, after);
    const HomeSelection& home = cache.cachedHome(after, {}, Date(10));
    // ASSERT stops the test here if the size is wrong, since front() on an empty list is
    // undefined.
    ASSERT_EQ(home.tracks.size(), 2u);
    // The like of b is dated 2 and that of a is dated 1; the newer one comes first.
    EXPECT_EQ(home.tracks.front().title, "b");
    EXPECT_TRUE(cache.preferenceIndex.holds(after.preferences));
}

class OccurrenceCacheTest : public ::testing::Test {
protected:
    // Without a separate ordered list the page serves as its own order. The result is a reference,
    // so the tests store it in plain auto variables to keep a copy across later calls.
    const std::vector<QueueEntry>& entries(const std::vector<Track>& page, std::uint64_t revision,
                                           const std::string& scope, std::int64_t ordering,
                                           const std::optional<std::vector<Track>>& ordered = std::nullopt) {
        return cache.entries(page, revision, scope, ordering, ordered ? *ordered : page);
    }
    BrowseTrackOccurrenceCache cache;
    Track x = track(catalogSong("x"));
    Track y = track(catalogSong("y"));
};

TEST_F(OccurrenceCacheTest, RepeatedSongsKeepTheirIdentifiersWhileThePageIsReadAgain) {
    // The song x occurs three times, and each occurrence needs an identifier of its own.
    const auto first = entries({x, y, x, x}, 1, "resource:p", 1);
    EXPECT_NE(first[0].id, first[2].id);
    EXPECT_NE(first[2].id, first[3].id);

    // Occurrences are matched by song and count: the first and second x keep their identifiers,
    // and the third is simply gone.
    const auto reread = entries({x, y, x}, 2, "resource:p", 2);
    ASSERT_EQ(reread.size(), 3u);
    EXPECT_EQ(reread[0].id, first[0].id);
    EXPECT_EQ(reread[2].id, first[2].id);

    // Reading another scope replaces what was remembered, so the return to "resource:p" starts
    // with new identifiers.
    entries({y}, 3, "resource:q", 3);
    const auto back = entries({x, y, x}, 4, "resource:p", 4);
    EXPECT_NE(back[0].id, first[0].id);  // another page came in between
}

TEST_F(OccurrenceCacheTest, TheOrderFollowsTheDerivedListAndNeverInventsEntries) {
    const Track z = track(catalogSong("z"));
    // The page decides which entries exist and the ordered list only arranges them. Here z is not
    // on the page and is skipped, and x is there once, so its second mention is dropped, leaving
    // y, x.
    const auto ordered = entries({x, y}, 1, "s", 1, std::vector<Track>{y, z, x, x});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].track, y);
    EXPECT_EQ(ordered[1].track, x);
    const auto builds = cache.buildCount();
    // Same revision, scope and ordering number as before, so the kept entries are reused.
    entries({x, y}, 1, "s", 1, std::vector<Track>{y, z, x, x});
    EXPECT_EQ(cache.buildCount(), builds);
}

}  // namespace
}  // namespace browse_derivation_cache_test
}  // namespace lorvane
