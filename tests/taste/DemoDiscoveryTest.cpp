// Discovery end to end on the demo service: the user's likes in the demo catalog, one run of the
// controller through the Apple Music gateway over the demo pages, and the suggestions it publishes
// with the artist each one comes from and the favourite it is shown under.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/taste/AppleDiscoveryCatalog.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/DemoMusicService.h"
#include "taste/DiscoveryHarness.h"

namespace lorvane::testing {
namespace demo_discovery_test {
namespace {

using Phase = DiscoveryController::Phase;

struct DemoDiscovery {
    // `work`, when given, holds the controller's background jobs until a step runs them.
    // `cacheFolder`, when given, holds the cache file in place of the demo's own folder.
    explicit DemoDiscovery(async::ManualBackgroundWork* work = nullptr,
                           std::optional<std::filesystem::path> cacheFolder = std::nullopt)
        : work(work), cacheFolder(cacheFolder.value_or(folder.path())) {}

    // Runs the controller's work on the manual clock, background jobs included, until the run is over.
    void settle() {
        for (int i = 0; i < 2000; ++i) {
            executor.runUntilIdle();
            if (work != nullptr && work->runWaiting() > 0) continue;
            if (!controller.isRunning() && clock.sleeperCount() == 0) return;
            clock.advance(std::chrono::milliseconds(100));
        }
    }

    // Runs the controller's work on the manual clock until a background job waits; false when the
    // run ended first.
    bool runUntilJobWaits() {
        for (int i = 0; i < 2000; ++i) {
            executor.runUntilIdle();
            if (work->waitingCount() > 0) return true;
            if (!controller.isRunning() && clock.sleeperCount() == 0) return false;
            clock.advance(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The demo's songs of an artist's first album, read as the catalog service reads songs, so
    // they carry the demo's own artist credits.
    std::vector<Track> songsOf(const std::string& artistID, std::size_t count) {
        const auto* artist = client.catalog().artist(artistID);
        const auto* album = client.catalog().album(artist->albumIDs.front());
        std::vector<std::string> ids(album->trackIDs.begin(), album->trackIDs.begin() + std::ptrdiff_t(count));
        auto handle = async::spawn(executor, music.catalogSongs(std::move(ids), {platform::MusicRelationship::artists}));
        executor.runUntilIdle();
        std::vector<Track> tracks;
        const auto songs = handle.get();
        for (const auto& song : songs.items()) tracks.push_back(service.track(song, ResourceOrigin::catalog));
        return tracks;
    }

    async::ManualBackgroundWork* work;
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    FollowingWallClock wall{clock};
    AppleTraffic traffic{clock, executor, importLogger(std::make_shared<RecordingLogSink>())};
    platform::DemoMusicDataClient client;
    platform::DemoMusicAccount account;
    platform::DemoMusicService music{client};
    MusicCatalogService service{music, account, traffic, wall, executor, std::nullopt, [] { return "en_US"; }};
    AppleDiscoveryCatalog gateway{service, client, account, [] { return std::string("en_US"); }, wall};
    test::ScratchFolder folder;
    std::filesystem::path cacheFolder;
    DiscoveryCacheStore store{false, cacheFolder / "Lorvane"};
    DiscoveryController controller{gateway, store, traffic, wall, clock, executor, work};
};

// The user likes two songs of a favourite's first album and two of an artist similar to it.
UserSnapshot demoLikes(DemoDiscovery& demo, const std::vector<std::string>& artists) {
    UserSnapshot snapshot;
    for (const auto& artist : artists) {
        for (auto& track : demo.songsOf(artist, 2)) {
            snapshot.preferences.push_back(
                TrackPreference{std::move(track), TrackAffinity::liked, demo.wall.now(), std::nullopt, std::nullopt});
        }
    }
    return snapshot;
}

std::vector<std::string> identities(const std::vector<DiscoverySuggestion>& suggestions) {
    std::vector<std::string> result;
    for (const auto& s : suggestions) result.push_back(s.candidate.identity());
    return result;
}

TEST(DemoDiscovery, ARunPublishesSuggestionsWithTheirConnections) {
    DemoDiscovery demo;
    std::set<std::string> favorites;
    std::map<std::string, std::vector<std::string>> similar;
    for (const auto& artist : demo.client.catalog().libraryArtists) {
        if (!artist.inFavorites || !artist.catalogID) continue;
        favorites.insert(*artist.catalogID);
        similar[*artist.catalogID] = demo.client.catalog().artist(*artist.catalogID)->similarArtistIDs;
    }
    ASSERT_FALSE(favorites.empty());
    const std::string liked = *favorites.begin();
    const std::string likedSimilar = similar[liked].front();

    demo.controller.updateSnapshot(demoLikes(demo, {liked, likedSimilar}), true);
    demo.controller.load();
    demo.settle();

    ASSERT_EQ(demo.controller.phase(), Phase::ready);
    std::set<std::string> roots;
    for (const auto& root : demo.controller.roots()) {
        EXPECT_EQ(root.origin, DiscoveryRoot::Origin::importedFavorite);
        roots.insert(root.artist.id);
    }
    EXPECT_EQ(roots, favorites);

    const auto& suggestions = demo.controller.suggestions();
    ASSERT_FALSE(suggestions.empty());
    bool fromRelated = false;
    bool fromRoot = false;
    bool likedArtistSuggested = false;
    for (const auto& s : suggestions) {
        const std::string& root = s.root.artist.id;
        const std::string& artist = s.candidate.artist.id;
        SCOPED_TRACE(s.candidate.identity() + " by " + artist + " under " + root);
        EXPECT_TRUE(favorites.contains(root));
        EXPECT_EQ(s.candidate.rootID, root);
        // The connection: the root's own release, or one by an artist similar to the root.
        if (s.candidate.relatedTo) {
            fromRelated = true;
            EXPECT_EQ(*s.candidate.relatedTo, root);
            EXPECT_NE(std::find(similar[root].begin(), similar[root].end(), artist), similar[root].end());
        } else {
            fromRoot = true;
            EXPECT_EQ(artist, root);
        }
        // What the screens show for it: the resource and both artists by name.
        const auto resource = demo.controller.resources().find(s.candidate.identity());
        ASSERT_NE(resource, demo.controller.resources().end());
        EXPECT_EQ(resource->second.title, s.candidate.title);
        EXPECT_FALSE(resource->second.title.empty());
        EXPECT_TRUE(resource->second.artworkURL.has_value());
        const auto by = demo.controller.artists().find(artist);
        ASSERT_NE(by, demo.controller.artists().end());
        EXPECT_EQ(by->second.title, demo.client.catalog().artist(artist)->name);
        EXPECT_TRUE(demo.controller.artists().contains(root));
        EXPECT_TRUE(s.candidate.playable);
        EXPECT_NE(s.freshness, DiscoverySuggestion::Freshness::unknown);
        if (artist == liked || artist == likedSimilar) {
            likedArtistSuggested = true;
            EXPECT_GT(s.affinity, 0);
        }
    }
    EXPECT_TRUE(fromRoot);
    EXPECT_TRUE(fromRelated);
    EXPECT_TRUE(likedArtistSuggested);

    // The demo is the same every time: a second demo gives the same suggestions.
    DemoDiscovery again;
    again.controller.updateSnapshot(demoLikes(again, {liked, likedSimilar}), true);
    again.controller.load();
    again.settle();
    EXPECT_EQ(identities(again.controller.suggestions()), identities(suggestions));
}

// A run draws the listening signals of the whole library off the main loop. What it draws for
// likes that are gone by the time the draw ends is never published; what it draws for the
// snapshot still published is.
TEST(DemoDiscovery, ListeningDrawnOffTheMainLoopIsPublishedOnlyForTheSnapshotStillPublished) {
    struct Case {
        const char* name;
        bool likesUndoneDuringDraw;
        bool likedArtistsWeigh;
    };
    for (const Case& c : {Case{"likes undone while drawn", true, false}, Case{"likes kept", false, true}}) {
        SCOPED_TRACE(c.name);
        async::ManualBackgroundWork work;
        DemoDiscovery demo(&work);
        const auto& catalog = demo.client.catalog();
        // The first favourite by identifier, as the run above likes it.
        std::set<std::string> favorites;
        for (const auto& artist : catalog.libraryArtists) {
            if (artist.inFavorites && artist.catalogID) favorites.insert(*artist.catalogID);
        }
        ASSERT_FALSE(favorites.empty());
        const std::string liked = *favorites.begin();
        const std::string likedSimilar = catalog.artist(liked)->similarArtistIDs.front();

        // A first run, nothing liked: the cache is filled and the suggestions weigh no likes.
        demo.controller.updateSnapshot(UserSnapshot{}, true);
        demo.controller.load();
        demo.settle();
        ASSERT_EQ(demo.controller.phase(), Phase::ready);
        const auto unweighted = demo.controller.suggestions();
        ASSERT_FALSE(unweighted.empty());

        // Two likes, then a second run, which draws the signals before it publishes.
        demo.controller.updateSnapshot(demoLikes(demo, {liked, likedSimilar}), true);
        demo.controller.load();
        ASSERT_TRUE(demo.runUntilJobWaits());
        if (c.likesUndoneDuringDraw) demo.controller.updateSnapshot(UserSnapshot{}, true);
        demo.settle();

        ASSERT_EQ(demo.controller.phase(), Phase::ready);
        bool likedArtistWeighs = false;
        for (const auto& s : demo.controller.suggestions()) {
            const std::string& artist = s.candidate.artist.id;
            if ((artist == liked || artist == likedSimilar) && s.affinity > 0) likedArtistWeighs = true;
        }
        EXPECT_EQ(likedArtistWeighs, c.likedArtistsWeigh);
        if (!c.likedArtistsWeigh) {
            EXPECT_EQ(demo.controller.suggestions(), unweighted);
        }
    }
}

// A pin that comes with new likes (an import's end) shows its root at once; the suggestions wait
// for the likes' signals, drawn off the main loop, and then weigh them.
TEST(DemoDiscovery, APinWithNewLikesDrawsTheirSignalsOffTheMainLoopBeforeTheSuggestions) {
    async::ManualBackgroundWork work;
    DemoDiscovery demo(&work);
    demo.controller.updateSnapshot(UserSnapshot{}, true);
    demo.controller.load();
    demo.settle();
    ASSERT_EQ(demo.controller.phase(), Phase::ready);
    const auto before = demo.controller.suggestions();

    // A favourite, so the cache already holds what it suggests.
    std::string pinned;
    for (const auto& artist : demo.client.catalog().libraryArtists) {
        if (artist.inFavorites && artist.catalogID) pinned = *artist.catalogID;
    }
    ASSERT_FALSE(pinned.empty());
    UserSnapshot snapshot = demoLikes(demo, {pinned});
    snapshot.pins = DiscoveryHarness::pinning({pinned}).pins;
    demo.controller.updateSnapshot(snapshot, true);

    const auto& roots = demo.controller.roots();
    EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                            [&](const DiscoveryRoot& root) {
                                return root.artist.id == pinned && root.origin == DiscoveryRoot::Origin::pinned;
                            }),
              1);
    demo.executor.runUntilIdle();
    EXPECT_EQ(work.waitingCount(), 1u);
    EXPECT_TRUE(demo.controller.suggestions() == before) << "suggestions weighed signals drawn in this turn";

    demo.settle();
    bool pinnedWeighs = false;
    for (const auto& s : demo.controller.suggestions()) pinnedWeighs = pinnedWeighs || (s.root.artist.id == pinned && s.affinity > 0);
    EXPECT_TRUE(pinnedWeighs);
}

// A cache write still waiting when the controller and the store it was given go (the program
// quitting) is written as they go, reading nothing of theirs.
TEST(DemoDiscovery, ACacheWriteWaitingWhenTheControllerAndItsStoreGoIsWritten) {
    async::ManualBackgroundWork work;
    test::ScratchFolder kept;
    auto demo = std::make_unique<DemoDiscovery>(&work, kept.path());
    demo->controller.updateSnapshot(UserSnapshot{}, true);
    demo->controller.load();
    demo->settle();
    ASSERT_EQ(demo->controller.phase(), Phase::ready);
    const std::vector<DiscoverySuggestion> shown = demo->controller.visibleSuggestions();
    ASSERT_FALSE(shown.empty());
    const std::string exposed = shown.front().candidate.identity();

    demo->controller.recordExposure(exposed);
    demo.reset();

    const std::string written = test::ScratchFolder::read(kept.path() / "Lorvane" / DiscoveryCacheStore::fileName);
    EXPECT_NE(written.find(exposed), std::string::npos) << "the held write did not land";
}

TEST(DemoDiscovery, WithoutTheImportSettingOnlyPinnedArtistsAreRoots) {
    DemoDiscovery demo;
    const std::string pinned = demo.client.catalog().artists[3].id;
    UserSnapshot snapshot = DiscoveryHarness::pinning({pinned});
    demo.controller.updateSnapshot(snapshot, false);
    demo.controller.load();
    demo.settle();

    ASSERT_EQ(demo.controller.phase(), Phase::ready);
    ASSERT_EQ(demo.controller.roots().size(), 1u);
    EXPECT_EQ(demo.controller.roots()[0].origin, DiscoveryRoot::Origin::pinned);
    ASSERT_FALSE(demo.controller.suggestions().empty());
    for (const auto& s : demo.controller.suggestions()) EXPECT_EQ(s.root.artist.id, pinned);
}

}  // namespace
}  // namespace demo_discovery_test
}  // namespace lorvane::testing
