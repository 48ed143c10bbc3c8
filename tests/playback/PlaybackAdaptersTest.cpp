// Playback's adapters over the real models: the catalog service on the demo catalog hands the
// player its songs and stations as the catalog maps them, every kind of station plays songs, and the user-data model shares one
// copy of its snapshot until it changes.
#include <gtest/gtest.h>

#include "Lorvane/playback/CatalogPlaybackCatalog.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/player/SystemMusicPlayer.h"
#include "Lorvane/playback/UserDataPlaybackUserData.h"
#include "Lorvane/storage/LocalStore.h"
#include "catalog/CatalogFixture.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace playback_adapters_test {
namespace {

// The catalog tests ask the adapter for a song or a station by id, compare the answer with the
// demo record it came from, and hand stations on to a real system player to see that they play.
// The adapter's reads are coroutines: run takes one to its result, while the failure test starts
// its tasks itself and drains the executor so it can look at how they ended. The user-data test
// goes another way, saving through the adapter and comparing the shared pointers it returns. The
// track and station built by the helpers carry only an id, so whatever else appears in a result
// was supplied by the catalog.
Track track(std::string raw, ResourceKind kind = ResourceKind::song) {
    return Track(Track::Parts{.id = ResourceID{std::move(raw), kind, ResourceOrigin::catalog}});
}

// The kind can be set apart from the id, which lets the failure test ask for a station using an
// album's id.
MusicResource station(std::string raw, ResourceKind kind = ResourceKind::station) {
    MusicResource resource;
    resource.id = ResourceID{std::move(raw), kind, ResourceOrigin::catalog};
    return resource;
}

class CatalogPlaybackCatalogTest : public ::testing::Test, protected CatalogFixture {
protected:
    // Takes a reference to the fixture's service, so the service must already exist when the base
    // classes have been built, and must outlive the adapter.
    CatalogPlaybackCatalog adapter{*service};
};

TEST_F(CatalogPlaybackCatalogTest, ThePlayerGetsTheCatalogsSongAndItsTrackComesBackAsTheCatalogMapsIt) {
    // The record needs an album name and a duration because both optionals are dereferenced below;
    // music videos are passed over.
    const auto record = std::find_if(demo.songs.begin(), demo.songs.end(), [](const auto& song) {
        return !song.isMusicVideo && song.albumName && song.durationMillis;
    });
    // Stops the test before the end iterator could be dereferenced.
    ASSERT_NE(record, demo.songs.end());
    const platform::PlayerSong song = run([&] { return adapter.song(track(record->id)); });
    EXPECT_EQ(song.id, record->id);
    EXPECT_EQ(song.title, record->title);
    // The record stores only the artist's id, so the expected name is looked up in the demo
    // catalog.
    EXPECT_EQ(song.artistName, demo.artist(record->artistID)->name);
    EXPECT_EQ(song.albumTitle, *record->albumName);
    // Milliseconds become seconds with the fraction kept: 200500 ms must read 200.5. Without the
    // cast to double, the integer division would drop the half second.
    EXPECT_DOUBLE_EQ(song.duration.value_or(0), double(*record->durationMillis) / 1000);
    EXPECT_EQ(song.isrc, record->isrc);
    EXPECT_EQ(song.trackNumber, record->trackNumber);
    ASSERT_TRUE(song.artworkURL);
    // Both the optional and the list are checked first, as front() on an empty list is undefined.
    ASSERT_TRUE(song.artists && !song.artists->empty());
    EXPECT_EQ(song.artists->front().id.rawValue, record->artistID);

    // Reads the same record again straight from the service, so the adapter's way back to a track
    // is measured against the catalog's own mapping instead of values written out here.
    const std::optional<platform::Song> read = run([&] { return service->catalogSong(record->id); });
    ASSERT_TRUE(read);
    const Track mapped = service->track(*read, ResourceOrigin::catalog);
    const Track back = adapter.track(song, ResourceOrigin::catalog);
    // Compared field by field, so a failure names the value that was lost on the way through the
    // player's song.
    EXPECT_EQ(back.id, mapped.id);
    EXPECT_EQ(back.title, mapped.title);
    EXPECT_EQ(back.artist, mapped.artist);
    EXPECT_EQ(back.album, mapped.album);
    EXPECT_EQ(back.duration, mapped.duration);
    EXPECT_EQ(back.artworkURL, mapped.artworkURL);
    EXPECT_EQ(back.isrc, mapped.isrc);
    EXPECT_EQ(back.trackNumber, mapped.trackNumber);
    EXPECT_EQ(back.creditedArtists, mapped.creditedArtists);
    // The origin comes from the caller and not from the song: the same player song gives a library
    // id when asked for one.
    EXPECT_EQ(adapter.track(song, ResourceOrigin::library).id.origin, ResourceOrigin::library);
}

TEST_F(CatalogPlaybackCatalogTest, StationsKeepTheirName) {
    // Relies on the demo catalog having at least one station.
    const auto artistStation = demo.stations.front();
    const platform::PlayerStation seeded = run([&] { return adapter.station(station(artistStation.id)); });
    EXPECT_EQ(seeded.id, artistStation.id);
    EXPECT_EQ(seeded.name, artistStation.name);
}

// Every kind of station the demo has (an artist's, a song's and live radio), as the catalog hands
// it to the player, plays a song with a title, in the web form and in the demo form; nothing
// stands in the queue without a song.
TEST_F(CatalogPlaybackCatalogTest, EveryKindOfStationPlaysSongsInEitherForm) {
    platform::DemoMusicDataClient demoClient{demo};
    platform::DemoMusicService demoMusic{demoClient};
    // Both sources share one interface, so the loop below can give either to the player. With
    // three kinds of station this makes six runs.
    const std::vector<std::pair<const char*, platform::StationTracksSource*>> forms{{"web", &music},
                                                                                    {"demo", &demoMusic}};
    // The first artist, song and live station that fit are enough; the three asserts below come
    // before the iterators are used.
    const auto artist = std::find_if(demo.artists.begin(), demo.artists.end(), [](const auto& a) { return a.hasStation; });
    const auto song = std::find_if(demo.songs.begin(), demo.songs.end(), [](const auto& s) { return s.hasStation; });
    const auto live = std::find_if(demo.stations.begin(), demo.stations.end(), [](const auto& s) { return s.isLive; });
    ASSERT_NE(artist, demo.artists.end());
    ASSERT_NE(song, demo.songs.end());
    ASSERT_NE(live, demo.stations.end());
    // An artist's and a song's station ids are derived from the artist's or song's id, while the
    // live station already has its own.
    const std::vector<std::string> kinds{platform::DemoCatalog::artistStationID(artist->id),
                                         platform::DemoCatalog::songStationID(song->id), live->id};
    for (const auto& [form, source] : forms) {
        for (const std::string& id : kinds) {
            SCOPED_TRACE(std::string(form) + " " + id);
            // A new player for each run, so a queue or status left by one station cannot make the
            // next one pass.
            platform::SystemMusicPlayer player{executor, trafficClock, *source};
            const platform::PlayerStation given = run([&] { return adapter.station(station(id)); });
            // The player gets the station just as the adapter returned it; the queue is examined
            // only after play has finished.
            player.setQueue(platform::PlayerQueue::make(given));
            run([&] { return player.play(); });
            EXPECT_EQ(player.playbackStatus(), platform::SystemMusicPlayer::PlaybackStatus::playing);
            const std::optional<platform::PlayerQueueEntry> current = player.queue()->currentEntry();
            // Checks for an entry and for its song, since an entry can exist without one and the
            // next line reads the title.
            ASSERT_TRUE(current && current->song());
            EXPECT_FALSE(current->song()->title.empty());
            for (const auto& entry : player.queue()->entries()) EXPECT_TRUE(entry.song());
        }
    }
}

TEST_F(CatalogPlaybackCatalogTest, WhatTheCatalogDoesNotHaveFailsAsUnavailable) {
    // Two ids that do not exist, and an album's id asked for once as a song and once as a station:
    // an id that is real but of the wrong kind must fail the same way. The functions only describe
    // the reads; nothing starts until the loop calls them, so each failure is seen alone.
    const std::vector<std::function<async::TaskHandle<void>()>> reads{
        [&] { return start([&]() -> async::Task<void> { co_await adapter.song(track("no-such-song")); }); },
        [&] { return start([&]() -> async::Task<void> { co_await adapter.song(track(demo.albums.at(0).id, ResourceKind::album)); }); },
        [&] { return start([&]() -> async::Task<void> { co_await adapter.station(station("ra.no-such-station")); }); },
        [&] { return start([&]() -> async::Task<void> { co_await adapter.station(station(demo.albums.at(0).id, ResourceKind::album)); }); },
    };
    for (std::size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(k);
        auto handle = reads[k]();
        executor.runUntilIdle();
        // The failure is read only from a finished task. A read that still waited for something
        // would stop the test here.
        ASSERT_TRUE(handle.isFinished());
        EXPECT_EQ(failureOf(handle), "resourceUnavailable");
    }
}

TEST(UserDataPlaybackUserDataTest, OneSharedSnapshotUntilTheUserDataChanges) {
    // Declared first and so destroyed last: the folder is still there while the user data that was
    // given its path is torn down.
    test::ScratchFolder scratch;
    UserData::Environment environment;
    environment.applicationSupport = scratch.path();
    UserData userData(SettingsStore::Location::inMemory(), environment);
    // Settings and store both live in memory, so no earlier run can add to the library this test
    // expects to start empty.
    userData.setStore(std::make_shared<LocalStore>(LocalStore::Location::inMemory()));
    UserDataPlaybackUserData adapter(userData);

    const auto first = adapter.snapshot();
    // Comparing shared pointers compares addresses, so this asks for the very same copy. The next
    // line dereferences and compares the contents.
    EXPECT_EQ(adapter.snapshot(), first);
    EXPECT_EQ(*first, userData.snapshot());

    // A copy of the data: the change reaches the model only through saveSnapshot below.
    UserSnapshot changed = userData.snapshot();
    changed.library.push_back(track("s1"));
    adapter.saveSnapshot(changed, false);
    const auto second = adapter.snapshot();
    // A new pointer is how a holder can tell that the data changed, without comparing two whole
    // snapshots.
    EXPECT_NE(second, first);
    EXPECT_EQ(*second, changed);
    EXPECT_TRUE(first->library.empty()) << "a shared copy never changes under its holder";

    adapter.saveSnapshot(changed, false);
    EXPECT_EQ(adapter.snapshot(), second) << "saving the same data is no change";
    adapter.scheduleCloudSync();  // without a cloud coordinator nothing is scheduled
    EXPECT_EQ(userData.cloud(), nullptr);
}

}  // namespace
}  // namespace playback_adapters_test
}  // namespace lorvane::testing
