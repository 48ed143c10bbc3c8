// The page model over the real models through their adapters: the catalog service on the demo
// catalog, the user data in memory, playback with its player and the demo's stations, and taste.
// Opening a demo album, or a playlist of the account read through the web API, paints its saved
// answer first and then the loaded one.
#include <gtest/gtest.h>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "support/CallbackErrorSink.h"
#include "Lorvane/navigation/CatalogNavigationCatalog.h"
#include "Lorvane/navigation/CatalogSearchAttribution.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/PlaybackNavigationPlayback.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/navigation/UserDataNavigationUserData.h"
#include "Lorvane/playback/CatalogPlaybackCatalog.h"
#include "Lorvane/playback/ListeningRecorder.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Lorvane/playback/SavedSession.h"
#include "Lorvane/playback/UserDataPlaybackUserData.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/taste/AppleRatingGateway.h"
#include "NavigationDoubles.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/player/SystemMusicPlayer.h"
#include "catalog/CatalogFixture.h"
#include "support/ScratchFolder.h"
#include "taste/FakeTasteUserData.h"

namespace lorvane::testing {
namespace navigation_over_catalog_test {
namespace {

// Sets the application support folder and leaves the rest of the environment at its defaults.
UserData::Environment environmentIn(const std::filesystem::path& folder) {
    UserData::Environment environment;
    environment.applicationSupport = folder;
    return environment;
}

// What the class uses without declaring, such as the executor, the wall clock, the demo catalog,
// its client and the service, comes from CatalogFixture. A base is built before the members, so
// the initializers below can already refer to them.
class NavigationOverCatalogTest : public ::testing::Test, protected CatalogFixture {
protected:
    NavigationOverCatalogTest() {
        // Exceptions that escape a task and errors reported to the sink end up in the same vector,
        // so one check at the end covers both paths.
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
        userData.setStore(std::make_shared<LocalStore>(LocalStore::Location::inMemory()));
        access.setIsAuthorized(true);
        access.setCanPlay(true);
        errors.handler = [this](std::exception_ptr error) { unhandled.push_back(error); };
    }
    // Runs while the members still exist, after the test body, so a test whose own expectations
    // hold still fails if some error went unhandled on the way.
    ~NavigationOverCatalogTest() override { EXPECT_TRUE(unhandled.empty()); }

    // Runs the task as far as it goes without the clocks moving.
    template <class Body>
    async::TaskHandle<void> begin(Body body) {
        // A task that waits on a manual clock or on a held request is still unfinished when the
        // executor falls idle. The tests use this to look at the page halfway through a read.
        auto handle = async::spawn(executor, std::move(body));
        executor.runUntilIdle();
        return handle;
    }

    // Fills in nothing but the id and the title, so whatever else the page shows has to come from
    // the catalog.
    MusicResource albumResource(const platform::DemoCatalog::AlbumRecord& album) const {
        MusicResource resource;
        resource.id = ResourceID{album.id, ResourceKind::album, ResourceOrigin::catalog};
        resource.title = album.title;
        return resource;
    }

    // Members are destroyed in reverse order of declaration, so this vector outlives the ones
    // below and can still take an error reported while they go.
    std::vector<std::exception_ptr> unhandled;
    // No test in this file advances this clock, so waits on it don't come due. The tests move
    // wallClock to make answers stale and trafficClock to let paced reads go on.
    async::ManualClock clock{executor};
    test::ScratchFolder scratch;
    // Reads the same demo catalog the tests take their expected names from, but is a separate
    // object from the fixture's client, the one the tests put on hold.
    platform::DemoMusicDataClient demoClient{demo};
    platform::DemoMusicService demoMusic{demoClient};

    UserData userData{SettingsStore::Location::inMemory(), environmentIn(scratch.path())};
    FakeTasteUserData tasteUserData;
    // Taste sends nothing here: it has no access of its own.
    AccessState tasteAccess{true};
    test::CallbackErrorSink errors;
    Taste taste{tasteUserData, {}, std::make_unique<AppleRatingGateway>(client, account), false, executor, wallClock,
                tasteAccess, errors};
    TrackAttributionStore attributions{executor, clock};

    // The adapters, as the composition root builds them.
    CatalogPlaybackCatalog playbackCatalog{*service};
    UserDataPlaybackUserData playbackUserData{userData};
    // Wraps the same service as playbackCatalog. That shared service is why a song warmed through
    // navigation can be found by playback without another request.
    CatalogNavigationCatalog navigationCatalog{*service};
    UserDataNavigationUserData navigationUserData{userData};
    CatalogSearchAttribution searchAttribution{attributions, *service};

    platform::SystemMusicPlayer player{executor, clock, demoMusic};
    MusicPlaybackController controller{playbackCatalog, {executor, clock, wallClock, player, [](const PlaybackHistoryDiagnostic&) {}}};
    PlaybackSessionStore sessionStore{true, std::nullopt, nullptr};
    SavedSession session{sessionStore, clock, wallClock};
    ListeningRecorder recorder{playbackUserData, clock, wallClock};
    AccessState access{false};
    // Everything handed over here must stay declared above: members are built in the order of
    // their declaration, whatever the order of this list.
    Playback playback{{playbackUserData, taste, session, controller, recorder, executor, wallClock, access, errors}};
    PlaybackNavigationPlayback navigationPlayback{playback};

    FakeLibrary library;
    FakeExplore explore;
    // The library is a fake, while playback is the real one behind its adapter, so opening a
    // station reaches the controller and the player.
    Navigation navigation{navigationCatalog, navigationUserData, library, navigationPlayback, access, executor, clock,
                          wallClock};
    Search search{navigationCatalog, navigation, explore, searchAttribution, access, executor, clock};
};

TEST_F(NavigationOverCatalogTest, ADemoAlbumPaintsItsSavedAnswerFirstAndThenTheLoadedOne) {
    // A reference, not a copy: renaming the album through it later changes the demo catalog
    // itself, and so the next loaded answer. The old title is copied for the same reason.
    platform::DemoCatalog::AlbumRecord& album = demo.albums.at(2);
    const std::string savedTitle = album.title;
    const MusicResource resource = albumResource(album);

    // A first visit leaves the album's detail in the catalog's cache.
    auto first = begin([&] { return navigation.open(resource); });
    ASSERT_TRUE(first.isFinished());
    EXPECT_EQ(navigation.page().load(), PageLoad::ready());
    ASSERT_TRUE(navigation.page().resourceDetail());
    EXPECT_EQ(navigation.page().resourceDetail()->resource.title, savedTitle);
    const std::size_t trackCount = navigation.page().tracks().size();
    EXPECT_GT(trackCount, 0u);

    // Past the detail's lifetime the catalog renames the album; the saved answer is stale.
    wallClock.advance(301);
    album.title = savedTitle + " (Remastered)";
    // While the client holds, the request stays unanswered and the page can be inspected between
    // the saved answer and the loaded one.
    client.holding = true;
    auto second = begin([&] { return navigation.open(resource); });
    // Shows that the read is really under way; without it the checks below could be looking at a
    // finished page.
    ASSERT_FALSE(second.isFinished());
    ASSERT_TRUE(navigation.page().resourceDetail());
    EXPECT_EQ(navigation.page().resourceDetail()->resource.title, savedTitle) << "the saved answer is painted first";
    EXPECT_EQ(navigation.page().tracks().size(), trackCount);
    // Refreshing rather than loading, because stale rows are already on the page while the read
    // runs.
    EXPECT_EQ(navigation.page().load(), PageLoad::refreshing());

    // Holding goes off before the release, so that requests made after it are not held in their
    // turn.
    client.holding = false;
    client.release();
    executor.runUntilIdle();
    ASSERT_TRUE(second.isFinished());
    ASSERT_TRUE(navigation.page().resourceDetail());
    EXPECT_EQ(navigation.page().resourceDetail()->resource.title, album.title) << "then the loaded one";
    EXPECT_EQ(navigation.page().load(), PageLoad::ready());
}

TEST_F(NavigationOverCatalogTest, AnAccountPlaylistPaintsItsSavedSongsFirstAndThenTheLoadedOnes) {
    // The import is installed on the service by this test, before the playlist is first asked for.
    service->webPlaylistImport = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);
    const platform::DemoCatalog::LibraryPlaylistRecord& record = demo.libraryPlaylists.front();
    ASSERT_FALSE(record.songIDs.empty());
    MusicResource playlist;
    playlist.id = ResourceID{record.id, ResourceKind::playlist, ResourceOrigin::library};
    playlist.title = record.name;
    // The source tells this playlist apart as one read through the web API, the kind the import
    // above serves.
    playlist.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    EXPECT_FALSE(navigationCatalog.savedDetail(playlist));

    auto first = begin([&] { return navigation.open(playlist); });
    // The import's reads are paced by trafficClock, so running to idle is not enough to finish
    // them. Each round moves that clock one second and runs what became ready. The limit of 120
    // rounds turns a stuck read into a failed assertion instead of an endless loop.
    for (int i = 0; i < 120 && !first.isFinished(); ++i) {
        trafficClock.advance(std::chrono::seconds(1));
        executor.runUntilIdle();
    }
    ASSERT_TRUE(first.isFinished());
    ASSERT_EQ(navigation.page().tracks().size(), record.songIDs.size());

    // Past the read's lifetime the saved songs are stale: they paint while the new read is held.
    wallClock.advance(301);
    client.holding = true;
    auto second = begin([&] { return navigation.open(playlist); });
    ASSERT_FALSE(second.isFinished());
    const std::optional<CatalogDetail>& shown = navigation.page().resourceDetail();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->resource, playlist);
    // Asserted rather than expected, since the loop below indexes both lists by the same position.
    ASSERT_EQ(shown->tracks.size(), record.songIDs.size());
    // Comparing position by position checks the order of the songs as well as which ones they are.
    for (std::size_t i = 0; i < record.songIDs.size(); ++i) EXPECT_EQ(shown->tracks[i].id.rawValue, record.songIDs[i]);
    EXPECT_EQ(shown->trackCount, static_cast<std::int64_t>(record.songIDs.size()));
    // The saved detail of such a playlist consists of the resource and its songs, so the lists
    // that belong to other kinds of page stay empty.
    EXPECT_TRUE(shown->albums.empty());
    EXPECT_TRUE(shown->relatedArtists.empty());
    EXPECT_TRUE(shown->genres.empty());
    EXPECT_EQ(navigation.page().load(), PageLoad::refreshing());

    client.holding = false;
    client.release();
    for (int i = 0; i < 120 && !second.isFinished(); ++i) {
        trafficClock.advance(std::chrono::seconds(1));
        executor.runUntilIdle();
    }
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(navigation.page().load(), PageLoad::ready());
}

TEST_F(NavigationOverCatalogTest, AnAlbumNeverReadHasNoSavedAnswerAndLoadsFromNothing) {
    const MusicResource resource = albumResource(demo.albums.at(3));
    EXPECT_FALSE(navigationCatalog.savedDetail(resource));
    client.holding = true;
    auto open = begin([&] { return navigation.open(resource); });
    EXPECT_FALSE(navigation.page().resourceDetail());
    // Loading, not refreshing: there is no saved answer to show, so the page has no detail until
    // the read ends.
    EXPECT_EQ(navigation.page().load(), PageLoad::loading());
    client.holding = false;
    client.release();
    executor.runUntilIdle();
    ASSERT_TRUE(open.isFinished());
    // The read itself filled the cache: the same question had no answer at the start of the test.
    EXPECT_TRUE(navigationCatalog.savedDetail(resource));
    EXPECT_EQ(navigation.page().load(), PageLoad::ready());
}

TEST_F(NavigationOverCatalogTest, AnArtistsStationOpenedFromAPagePlaysTheDemoCatalogsSongs) {
    const platform::DemoCatalog::ArtistRecord& artist = demo.artists.at(1);
    MusicResource station;
    // The station has an id but no title, so the name checked below must come from the demo
    // service, which builds it from the artist's name.
    station.id = ResourceID{platform::DemoCatalog::artistStationID(artist.id), ResourceKind::station, ResourceOrigin::catalog};
    auto open = begin([&] { return navigation.open(station); });
    ASSERT_TRUE(open.isFinished());
    ASSERT_TRUE(player.queue()->station());
    EXPECT_EQ(player.queue()->station()->name, artist.name + " Station");
    ASSERT_FALSE(player.queue()->entries().empty());
    // An entry need not hold a song, hence the pointer and the check before it is used.
    const platform::PlayerSong* first = player.queue()->entries().front().song();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->artistName, artist.name);
    EXPECT_NE(demo.song(first->id), nullptr);
    EXPECT_TRUE(controller.isStation());
    // Playback keeps the resource as it was opened, not one rebuilt from the player's queue.
    EXPECT_EQ(playback.stationResource(), station);
}

TEST_F(NavigationOverCatalogTest, SuggestionReadsEndCancelledAndAWarmedSongServesPlayback) {
    client.holding = true;
    // begin returns a handle for tasks without a value, so a read with a result goes through
    // start.
    auto suggestions = start([&] { return navigationCatalog.suggestions("night"); });
    executor.runUntilIdle();
    // Exactly one request is in flight here, so the cancellation below meets a running read and
    // not one still to start.
    ASSERT_EQ(client.heldCount(), 1u);
    navigationCatalog.cancelSuggestionReads();
    executor.runUntilIdle();
    // The read ends although the client is still holding its request: cancelling does not wait for
    // an answer.
    ASSERT_TRUE(suggestions.isFinished());
    EXPECT_EQ(failureOf(suggestions), "cancelled");
    client.holding = false;
    client.release();
    executor.runUntilIdle();

    // Music videos are passed over because the track below is built with the song kind.
    const auto record = std::find_if(demo.songs.begin(), demo.songs.end(), [](const auto& s) { return !s.isMusicVideo; });
    // The track carries an id alone, so the title compared at the end can only come from the
    // catalog.
    const Track track(Track::Parts{.id = ResourceID{record->id, ResourceKind::song, ResourceOrigin::catalog}});
    auto warm = begin([&] { return navigationCatalog.warmSong(track); });
    ASSERT_TRUE(warm.isFinished());
    EXPECT_EQ(failureOf(warm), "none");
    // Counted after the warming, so an equal count later means that playback sent no request of
    // its own.
    const std::size_t afterWarming = requestCount();
    auto song = start([&] { return playbackCatalog.song(track); });
    executor.runUntilIdle();
    ASSERT_TRUE(song.isFinished());
    EXPECT_EQ(song.get().title, record->title);
    EXPECT_EQ(requestCount(), afterWarming) << "playback found the warmed song in the catalog's cache";
}

}  // namespace
}  // namespace navigation_over_catalog_test
}  // namespace lorvane::testing
