// The discovery controller's synchronous rules: snapshot updates, roots from pins and
// favourites, candidates from the cached bundles, exposures and the reset of learning.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "taste/DiscoveryHarness.h"

namespace lorvane::testing {
namespace discovery_controller_test {
namespace {

using Phase = DiscoveryController::Phase;
using Origin = DiscoveryRoot::Origin;

// A harness whose controller has verified its context over a cache holding bundles for the
// given artists (with their related artists), and favourites.
struct Verified : DiscoveryHarness {
    Verified(std::map<std::string, std::vector<std::string>> bundles, std::vector<std::string> favorites,
             UserSnapshot snapshot, bool imports) {
        DiscoveryCache cache(gateway.current);
        for (const auto& [id, related] : bundles) cache.bundles[id] = artistBundle(id, related, now());
        for (const auto& id : favorites) cache.favorites.push_back(catalogArtist(id));
        for (const auto& [id, related] : bundles) cache.rootFetchedAt[id] = now();
        cache.favoritesFetchedAt = now();
        store.save(cache);
        controller.updateSnapshot(std::move(snapshot), imports);
        controller.load();
        settle();
    }

    std::vector<std::string> rootIDs() const {
        std::vector<std::string> ids;
        for (const auto& root : controller.roots()) {
            ids.push_back(root.artist.id + (root.origin == Origin::pinned ? "p" : "f") + (root.enabled ? "" : "-off"));
        }
        return ids;
    }
};

TEST(DiscoveryController, RootsComeFromPinnedCatalogArtistsThenImportedFavourites) {
    auto snapshot = DiscoveryHarness::pinning({"3", "1"});
    snapshot.pins.push_back(PinnedResource{
        MusicResource{ResourceID{"l.9", ResourceKind::artist, ResourceOrigin::library}, "Library", "", {}, {}, {}, {}}, Date(1)});
    snapshot.pins.push_back(PinnedResource{catalogArtist("12a"), Date(1)});
    snapshot.discoveryChoices = {DiscoveryChoice::artist(catalogArtist("5").id, false)};
    Verified h({{"1", {}}, {"5", {}}}, {"1", "5", "6"}, snapshot, true);

    EXPECT_EQ(h.rootIDs(), (std::vector<std::string>{"3p", "1p", "5f-off", "6f"}));
    // A pinned artist that is no root still has its artist entry; favourites fill it too.
    EXPECT_TRUE(h.controller.artists().contains("l.9"));
    EXPECT_TRUE(h.controller.artists().contains("6"));
    // A disabled root lends its bundle's items to the engine, which skips them.
    EXPECT_TRUE(h.controller.resources().contains("album:51"));
    for (const auto& s : h.controller.suggestions()) EXPECT_NE(s.root.artist.id, "5");

    // With importing off, cached favourites are no roots but still artists.
    h.controller.updateSnapshot(snapshot, false);
    EXPECT_EQ(h.rootIDs(), (std::vector<std::string>{"3p", "1p"}));
    EXPECT_TRUE(h.controller.artists().contains("6"));
}

TEST(DiscoveryController, ARootListedAmongItsOwnRelatedArtistsLosesThatSlot) {
    Verified h({{"1", {"1", "2", "3"}}, {"2", {}}, {"3", {}}}, {}, DiscoveryHarness::pinning({"1"}), false);
    EXPECT_TRUE(h.controller.resources().contains("album:21"));
    EXPECT_FALSE(h.controller.resources().contains("album:31"));
    EXPECT_TRUE(h.controller.artists().contains("2"));
    EXPECT_FALSE(h.controller.artists().contains("3"));
}

TEST(DiscoveryController, UpdatesRecomputeOnlyWhenPinsChoicesOrImportingChange) {
    Verified h({{"1", {}}, {"2", {}}}, {}, DiscoveryHarness::pinning({"1"}), false);
    h.controller.setSelectedRoot("1");
    h.publications = 0;

    auto other = DiscoveryHarness::pinning({"1"});
    Track::Parts heard;
    heard.id = ResourceID{"s", ResourceKind::song, ResourceOrigin::catalog};
    other.history.push_back(ListeningSession{UUID::random(), Track(heard), Date(5), std::nullopt, 300});
    h.controller.updateSnapshot(other, false);
    EXPECT_EQ(h.publications, 0);
    EXPECT_EQ(h.controller.selectedRoot(), std::optional<std::string>("1"));

    // The selected root switched off: the next changing update clears the selection.
    auto switchedOff = DiscoveryHarness::pinning({"1", "2"});
    switchedOff.discoveryChoices = {DiscoveryChoice::artist(catalogArtist("1").id, false)};
    h.controller.updateSnapshot(switchedOff, false);
    EXPECT_FALSE(h.controller.selectedRoot());
    EXPECT_TRUE(h.controller.pendingPublication());
    EXPECT_EQ(h.controller.configuration().artists.at(catalogArtist("1").id), false);
}

// The signals drawn for one snapshot's lists are kept for the next snapshot sharing them, and
// drawn anew from lists that differ.
TEST(DiscoveryController, LearningSignalsFollowTheSnapshotsLists) {
    Verified h({{"1", {}}}, {}, DiscoveryHarness::pinning({"1"}), false);
    EXPECT_TRUE(h.controller.learningSignals().empty());

    Track::Parts heard;
    heard.id = ResourceID{"s", ResourceKind::song, ResourceOrigin::catalog};
    heard.creditedArtists = std::vector{catalogArtist("7")};
    auto listened = DiscoveryHarness::pinning({"1"});
    listened.history.push_back(ListeningSession{UUID::random(), Track(heard), Date(5), std::nullopt, 300});
    const auto shared = std::make_shared<const UserSnapshot>(listened);
    h.controller.updateSnapshot(shared, false);
    ASSERT_EQ(h.controller.learningSignals().size(), 1u);
    EXPECT_EQ(h.controller.learningSignals()[0].artistID, "7");

    // Another snapshot over the same lists, then one without the history.
    auto pinnedMore = *shared;
    pinnedMore.pins.push_back(PinnedResource{catalogArtist("2"), Date(2)});
    h.controller.updateSnapshot(pinnedMore, false);
    EXPECT_EQ(h.controller.learningSignals().size(), 1u);
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    EXPECT_TRUE(h.controller.learningSignals().empty());
}

// Once the published snapshot's lists are replaced (an import's new library, say), the one the
// last signals were drawn from is let go: it would keep a whole library resident beside the new.
TEST(DiscoveryController, SignalsDrawnFromAReplacedSnapshotDoNotKeepIt) {
    Verified h({{"1", {}}}, {}, DiscoveryHarness::pinning({"1"}), false);
    Track::Parts song;
    song.id = ResourceID{"s", ResourceKind::song, ResourceOrigin::library};
    auto before = DiscoveryHarness::pinning({"1"});
    before.library = std::vector{Track(song)};
    auto drawnFrom = std::make_shared<const UserSnapshot>(std::move(before));
    const std::weak_ptr<const UserSnapshot> watched = drawnFrom;
    h.controller.updateSnapshot(std::move(drawnFrom), false);
    ASSERT_TRUE(h.controller.learningSignals().empty());

    auto imported = *watched.lock();
    song.title = "Imported";
    imported.library = std::vector{Track(song)};
    h.controller.updateSnapshot(std::make_shared<const UserSnapshot>(std::move(imported)), false);
    EXPECT_TRUE(watched.expired());
}

TEST(DiscoveryController, TurningImportingOffStopsTheRunAndIsReady) {
    DiscoveryHarness h;
    h.gateway.holds = true;
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), true);
    h.controller.load();
    h.executor.runUntilIdle();
    ASSERT_TRUE(h.controller.isRunning());
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    EXPECT_FALSE(h.controller.isRunning());
    EXPECT_FALSE(h.controller.hasTimeout());
    EXPECT_EQ(h.controller.phase(), Phase::ready);
    // The context was never verified: nothing to recompute from.
    EXPECT_TRUE(h.controller.roots().empty());
    h.settle();
    EXPECT_EQ(h.controller.phase(), Phase::ready);
}

TEST(DiscoveryController, LoadStartsOneRunAndResetsDifferInDepth) {
    Verified h({{"1", {}}}, {}, DiscoveryHarness::pinning({"1"}), false);
    ASSERT_FALSE(h.controller.suggestions().empty());
    h.gateway.calls.clear();
    h.controller.load();
    h.controller.load();
    EXPECT_EQ(h.controller.phase(), Phase::loading);
    EXPECT_TRUE(h.controller.suggestions().empty());
    h.settle();
    EXPECT_EQ(std::count(h.gateway.calls.begin(), h.gateway.calls.end(), "context"), 2);

    const auto shown = h.controller.suggestions();
    h.controller.reset(false);
    EXPECT_EQ(h.controller.suggestions(), shown);
    EXPECT_EQ(h.controller.phase(), Phase::ready);
    h.controller.reset(true);
    EXPECT_TRUE(h.controller.suggestions().empty());
    EXPECT_TRUE(h.controller.roots().empty());
    EXPECT_EQ(h.controller.phase(), Phase::idle);
}

TEST(DiscoveryController, VisibleSuggestionsFollowTheSelectedRoot) {
    Verified h({{"1", {}}, {"2", {}}}, {}, DiscoveryHarness::pinning({"1", "2"}), false);
    EXPECT_EQ(h.controller.visibleSuggestions().size(), h.controller.suggestions().size());
    h.controller.setSelectedRoot("2");
    for (const auto& s : h.controller.visibleSuggestions()) EXPECT_EQ(s.root.artist.id, "2");
    EXPECT_FALSE(h.controller.visibleSuggestions().empty());
    h.controller.setSelectedRoot("99");
    EXPECT_TRUE(h.controller.visibleSuggestions().empty());
}

TEST(DiscoveryController, ExposuresAreRecordedOncePerVisibleIdentity) {
    Verified h({{"1", {}}, {"2", {}}}, {}, DiscoveryHarness::pinning({"1", "2"}), false);
    h.controller.saveChoice = [](const DiscoveryChoice&) { return SaveResult::settled(true); };
    h.controller.recordExposure("album:11");
    h.controller.recordExposure("album:11");
    // The file is written by the store's writer, off the caller's thread.
    h.store.finishWrites();
    EXPECT_EQ(h.store.load(h.gateway.current).exposures.size(), 1u);

    // Not visible while another root is selected: not recorded, the file rewritten all the same.
    h.controller.setSelectedRoot("2");
    std::filesystem::remove(*h.store.url());
    h.controller.recordExposure("album:11");
    h.store.finishWrites();
    const auto rewritten = h.store.load(h.gateway.current);
    EXPECT_EQ(rewritten.exposures.size(), 1u);

    // A reset of learning forgets them, and the same identity counts again.
    h.controller.setSelectedRoot(std::nullopt);
    h.controller.resetLearning();
    EXPECT_TRUE(h.controller.cache()->exposures.empty());
    h.controller.recordExposure("album:11");
    EXPECT_EQ(h.controller.cache()->exposures.size(), 1u);

    // Without an installed or a succeeding saveChoice, a reset changes nothing: neither one
    // refused at once nor one whose commit the store refuses later.
    h.controller.saveChoice = [](const DiscoveryChoice&) { return SaveResult::refused(); };
    h.controller.resetLearning();
    EXPECT_EQ(h.controller.cache()->exposures.size(), 1u);
    const SaveResult committing;
    h.controller.saveChoice = [committing](const DiscoveryChoice&) { return committing; };
    h.controller.resetLearning();
    EXPECT_EQ(h.controller.cache()->exposures.size(), 1u) << "not before the store kept it";
    committing.settle(false);
    EXPECT_EQ(h.controller.cache()->exposures.size(), 1u);
    h.executor.runUntilIdle();
    h.store.finishWrites();
    EXPECT_EQ(h.store.load(h.gateway.current).exposures.size(), 1u);
}

TEST(DiscoveryController, SortsRootsByArtistIDAsText) {
    std::vector<DiscoveryRoot> roots{{{"99", "a"}, Origin::pinned, true}, {{"100", "b"}, Origin::pinned, true}};
    DiscoveryController::sortRootsByArtistID(roots);
    EXPECT_EQ(roots[0].artist.id, "100");
}

}  // namespace
}  // namespace discovery_controller_test
}  // namespace lorvane::testing
