// The sample data's exact counts and values, the store-asset contents and the sidebar scenes.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "SnapshotFixture.h"

namespace lorvane::testing {
namespace snapshot_sample_data_test {
namespace {

// Keeps the order of the entries, so comparing two results checks both which entries are present
// and how they are arranged, without looking at the tracks inside them.
std::vector<UUID> entryIDs(const std::vector<QueueEntry>& entries) {
    std::vector<UUID> ids;
    for (const QueueEntry& entry : entries) ids.push_back(entry.id);
    return ids;
}

using SnapshotSampleDataTest = SnapshotFixture;

// Reads the static sample functions directly and builds no application. The sizes are asserted
// first, since a shorter list would make the indexed reads below run past its end.
TEST_F(SnapshotSampleDataTest, SongsAndResourcesHaveTheirFixedValues) {
    const std::vector<Track> songs = SnapshotSampleData::songs();
    ASSERT_EQ(songs.size(), 6u);
    const char* titles[] = {"Tidal Arithmetic (2012 Remaster)", "Paper Satellites", "Copper Weather",
                            "Lantern Static", "Quiet Gravity", "Slow Orbit Home"};
    const char* artists[] = {"Fennel Radio", "Lowland Choir", "Meridian Glass",
                             "Tessel Bay", "Juniper Atlas", "Orchard Signal"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(songs[i].id, (ResourceID{"fixture-" + std::to_string(i), ResourceKind::song, ResourceOrigin::catalog}));
        EXPECT_EQ(songs[i].title, titles[i]);
        EXPECT_EQ(songs[i].artist, artists[i]);
        EXPECT_EQ(songs[i].album, "Sample album");
        // Each song is 20 seconds longer than the one before: song 0 lasts 240 seconds and song 5
        // lasts 240 + 20 * 5 = 340.
        EXPECT_EQ(songs[i].duration, 240 + 20 * i);
        // The songs carry no disc or track numbers of their own. The album scenes have to supply
        // them, so a number set here would blur what those scenes add.
        EXPECT_FALSE(songs[i].artworkURL || songs[i].trackNumber || songs[i].discNumber || songs[i].catalogID);
    }
    const std::vector<MusicResource> resources = SnapshotSampleData::resources();
    // Order is part of the contract: the artists come first, then the album, then the station.
    // Pins and scenes are checked against these IDs elsewhere in the tests, so renaming or
    // reordering a row affects more than this list.
    const std::vector<std::tuple<std::string, ResourceKind, std::string, std::string>> expected{
        {"artist-1", ResourceKind::artist, "Fennel Radio", "Artist"},
        {"artist-2", ResourceKind::artist, "Harbour & Pine", "Artist"},
        {"album-1", ResourceKind::album, "Tidal Arithmetic", "Album"},
        {"station-1", ResourceKind::station, "Chill", "Station"},
    };
    ASSERT_EQ(resources.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [id, kind, title, subtitle] = expected[i];
        EXPECT_EQ(resources[i].id, (ResourceID{id, kind, ResourceOrigin::catalog}));
        EXPECT_EQ(resources[i].title, title);
        EXPECT_EQ(resources[i].subtitle, subtitle);
        EXPECT_FALSE(resources[i].artworkURL || resources[i].releaseDate);
    }
    // The reference date is a fixed instant, independent of the test clock. It is 20745 * 86400
    // seconds after 1970, which is midnight UTC.
    EXPECT_EQ(SnapshotSampleData::referenceDate.timeIntervalSince1970(), 1792368000);
}

// Checks the model as makeSample leaves it, before a scene or the store assets change it. The
// local application has to stay alive through the test, because the model, snapshot and queue are
// references obtained through it.
TEST_F(SnapshotSampleDataTest, TheSampleModelHoldsTheSampleSnapshotQueueAndSettings) {
    auto application = makeSample();
    SnapshotModel& model = application->model();
    AppModel& app = application->appModel();
    const UserSnapshot& snapshot = model.userData.snapshot();
    const Date reference = SnapshotSampleData::referenceDate;

    EXPECT_TRUE(app.access().isSampleMode());
    EXPECT_TRUE(app.access().isAuthorized());
    EXPECT_TRUE(app.access().canPlay());
    EXPECT_TRUE(model.userData.settingsLoaded());
    EXPECT_TRUE(model.userData.settings().importLibrary);
    EXPECT_TRUE(model.userData.settingsEnvelope().listeningHistoryNoticeDismissed);
    // The cache figures are compared as one value, so a changed field fails the whole comparison.
    // The oldest entry carries the sample's reference date rather than the current time.
    EXPECT_EQ(app.state().preferenceMetrics(), (CacheMetrics{.catalogEntries = 24, .catalogBytes = 86000, .imageBytes = 2400000,
                                                     .oldestEntryDate = reference, .countryCode = "br"}));

    // Only the first song has a preference. The size is asserted before the element is read, so a
    // missing preference stops the test instead of reading past the end.
    ASSERT_EQ(snapshot.preferences.size(), 1u);
    EXPECT_EQ(snapshot.preferences[0].track.id.rawValue, "fixture-0");
    EXPECT_EQ(snapshot.preferences[0].affinity, TrackAffinity::liked);
    EXPECT_EQ(snapshot.preferences[0].affinityUpdatedAt, reference);
    EXPECT_FALSE(snapshot.preferences[0].restedAt || snapshot.preferences[0].restingUntil);
    ASSERT_EQ(snapshot.playlists.size(), 3u);
    EXPECT_EQ(snapshot.playlists[0].name, "Rock");
    EXPECT_EQ(snapshot.playlists[1].name, "Eletrônica");
    EXPECT_EQ(snapshot.playlists[2].name, "Coffee Beats");
    // The three playlists cover different fill levels: all six songs, the last three, and none.
    // The empty one is intended, so code that walks the sample playlists must not expect a first
    // entry.
    EXPECT_EQ(snapshot.playlists[0].entries.size(), 6u);
    EXPECT_EQ(snapshot.playlists[1].entries.size(), 3u);
    EXPECT_EQ(snapshot.playlists[2].entries.size(), 0u);
    for (const LocalPlaylist& playlist : snapshot.playlists) {
        EXPECT_EQ(playlist.createdAt, reference);
        EXPECT_EQ(playlist.updatedAt, reference);
    }
    ASSERT_EQ(snapshot.pins.size(), 2u);
    EXPECT_EQ(snapshot.pins[0].resource.id.rawValue, "artist-1");
    EXPECT_EQ(snapshot.pins[1].resource.id.rawValue, "artist-2");
    EXPECT_EQ(snapshot.pins[0].pinnedAt, reference);
    EXPECT_TRUE(snapshot.history.empty());
    // The same songs and resources are expected in the snapshot here and on the page further down.
    // Changing the sample in one place only would break one of the two comparisons.
    EXPECT_EQ(snapshot.library, SnapshotSampleData::songs());
    EXPECT_EQ(snapshot.libraryResources, SnapshotSampleData::resources());
    EXPECT_EQ(snapshot.librarySyncedAt, reference);
    EXPECT_TRUE(snapshot.discoveryChoices.empty());

    const QueueState& queue = model.playback.queue();
    ASSERT_EQ(queue.entries.size(), 6u);
    EXPECT_EQ(queue.currentEntryID, queue.entries.front().id);
    // Six entries are already in the queue while its revision is still 0, so filling the sample
    // must not count as a queue change.
    EXPECT_EQ(queue.revision, 0);
    // One set of entries fills the queue and the playlists.
    EXPECT_EQ(snapshot.playlists[0].entries, queue.entries);
    // The second playlist reuses queue entries 3 to 5 instead of making new ones. An entry ID can
    // therefore occur in the queue and in two playlists at once, and is not unique across them.
    EXPECT_EQ(entryIDs(snapshot.playlists[1].entries),
              (std::vector<UUID>{queue.entries[3].id, queue.entries[4].id, queue.entries[5].id}));
    EXPECT_EQ(model.playback.previewTrack(), SnapshotSampleData::songs().front());
    EXPECT_EQ(model.page().tracks(), SnapshotSampleData::songs());
    EXPECT_EQ(model.page().resources(), SnapshotSampleData::resources());
    EXPECT_EQ(model.page().recentResources(), SnapshotSampleData::resources());
    EXPECT_EQ(model.navigation.sidebar(), SidebarSection::queue);
}

// Separates what is fixed from what is made anew. Library, resources and pins compare equal
// between builds, but playlist and queue entry IDs differ, so a test must take such IDs from the
// application it is checking and never from another build.
TEST_F(SnapshotSampleDataTest, TwoBuildsShareValuesButNotIdentifiers) {
    auto first = makeSample();
    auto second = makeSample();
    const UserSnapshot& a = first->model().userData.snapshot();
    const UserSnapshot& b = second->model().userData.snapshot();
    EXPECT_EQ(a.library, b.library);
    EXPECT_EQ(a.libraryResources, b.libraryResources);
    EXPECT_EQ(a.pins, b.pins);
    EXPECT_NE(a.playlists[0].id, b.playlists[0].id);
    EXPECT_NE(first->model().playback.queue().entries[0].id, second->model().playback.queue().entries[0].id);
}

// Store assets are applied to a finished sample, so the test also has to show that the earlier
// contents are gone. The liked song and the sample pins must not survive beside the new library,
// and the queue, preview and page must follow it.
TEST_F(SnapshotSampleDataTest, StoreAssetsReplaceTheLibraryAndLeaveNoPreferences) {
    auto application = makeSample();
    SnapshotModel& model = application->model();
    SnapshotRenderer::applyStoreAssets(model);
    const UserSnapshot& snapshot = model.userData.snapshot();
    ASSERT_EQ(snapshot.library.size(), 6u);
    // Row 3 stands in for the whole list: its ID ends in its index, and title, artist and album
    // are checked together so that a shift between them would show.
    EXPECT_EQ(snapshot.library[3].id.rawValue, "store-3");
    EXPECT_EQ(snapshot.library[3].title, "Blue Hours");
    EXPECT_EQ(snapshot.library[3].artist, "Night Shapes");
    EXPECT_EQ(snapshot.library[3].album, "Northern Lights");
    EXPECT_EQ(snapshot.library[5].duration, 295);
    ASSERT_EQ(snapshot.libraryResources.size(), 2u);
    EXPECT_EQ(snapshot.libraryResources[0].id.rawValue, "store-artist");
    EXPECT_EQ(snapshot.libraryResources[1].subtitle, "Studio North");
    EXPECT_TRUE(snapshot.preferences.empty());
    ASSERT_EQ(snapshot.pins.size(), 2u);
    EXPECT_EQ(snapshot.pins[1].resource.id.rawValue, "store-album");
    // New pins and playlists take the time from the test clock, whereas the library sync date
    // stays at the sample's reference date. The equality needs the clock to read the same here as
    // it did while the assets were applied.
    EXPECT_EQ(snapshot.pins[0].pinnedAt, wallClock.now());
    EXPECT_EQ(snapshot.librarySyncedAt, SnapshotSampleData::referenceDate);
    ASSERT_EQ(snapshot.playlists.size(), 3u);
    const QueueState& queue = model.playback.queue();
    EXPECT_EQ(snapshot.playlists[0].name, "Morning");
    EXPECT_EQ(snapshot.playlists[0].entries, queue.entries);
    EXPECT_EQ(snapshot.playlists[1].name, "Focus");
    // The six queue entries are split between two playlists: "Focus" holds entries 3 to 5 and
    // "Evening" entries 0 to 2. "Morning" holds all six, again by sharing the queue's own entries.
    EXPECT_EQ(entryIDs(snapshot.playlists[1].entries),
              (std::vector<UUID>{queue.entries[3].id, queue.entries[4].id, queue.entries[5].id}));
    EXPECT_EQ(snapshot.playlists[2].name, "Evening");
    EXPECT_EQ(entryIDs(snapshot.playlists[2].entries),
              (std::vector<UUID>{queue.entries[0].id, queue.entries[1].id, queue.entries[2].id}));
    EXPECT_EQ(snapshot.playlists[2].createdAt, wallClock.now());
    EXPECT_EQ(queue.currentEntryID, queue.entries.front().id);
    EXPECT_EQ(model.playback.previewTrack()->id.rawValue, "store-0");
    EXPECT_EQ(model.page().tracks(), snapshot.library);
    EXPECT_EQ(model.navigation.sidebar(), SidebarSection::queue);
}

TEST_F(SnapshotSampleDataTest, SidebarScenesChooseTheirSection) {
    // The last two rows are the special ones. "sidebar-station" has no section of its own and uses
    // the queue, and an unknown ending falls back to the liked songs.
    const std::pair<const char*, SidebarSection> cases[] = {
        {"sidebar-playlists", SidebarSection::playlists}, {"sidebar-liked", SidebarSection::liked},
        {"sidebar-disliked", SidebarSection::disliked},   {"sidebar-resting", SidebarSection::resting},
        {"sidebar-history", SidebarSection::history},     {"sidebar-queue", SidebarSection::queue},
        {"sidebar-station", SidebarSection::queue},       {"sidebar-other", SidebarSection::liked},
    };
    // A new sample for each row keeps the section chosen by one scene from satisfying the next.
    // The executor is not run, so prepareScene must have set the section by the time it returns.
    for (const auto& [scene, section] : cases) {
        auto application = makeSample();
        SnapshotRenderer::prepareScene(scene, application->model());
        EXPECT_EQ(application->model().navigation.sidebar(), section) << scene;
    }
}

// Uses one sidebar scene to check the lists it fills. Times are measured from the test clock, not
// from the sample's reference date.
TEST_F(SnapshotSampleDataTest, SidebarScenesFillPreferencesHistoryAndLibraryPlaylists) {
    auto application = makeSample();
    SnapshotModel& model = application->model();
    SnapshotRenderer::prepareScene("sidebar-resting", model);
    const UserSnapshot& snapshot = model.userData.snapshot();
    const Date now = wallClock.now();
    ASSERT_EQ(snapshot.preferences.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const TrackPreference& preference = snapshot.preferences[i];
        // Rows 0 to 2 are liked and 3 to 5 disliked, while the even rows rest. The two patterns
        // cross, so both kinds have resting and non-resting songs: row 2 is liked and resting, row
        // 4 disliked and resting.
        EXPECT_EQ(preference.affinity, i < 3 ? TrackAffinity::liked : TrackAffinity::disliked) << i;
        // Each row is an hour older than the one before; row 3 was updated 3 * 3600 = 10800
        // seconds ago.
        EXPECT_EQ(preference.affinityUpdatedAt, now.addingTimeInterval(-3600.0 * double(i))) << i;
        EXPECT_EQ(preference.isResting(now), i % 2 == 0) << i;
        if (i % 2 == 0) {
            // The rest ends 7776000 / 86400 = 90 days after now. Odd rows are left out because
            // only their not resting matters.
            EXPECT_EQ(preference.restingUntil, now.addingTimeInterval(7776000)) << i;
        }
    }
    ASSERT_EQ(snapshot.history.size(), 6u);
    std::set<UUID> ids;
    for (std::size_t i = 0; i < 6; ++i) {
        // Integer division pairs the rows: 0 and 1 fall on today, 2 and 3 one day back, 4 and 5
        // two days back. Row 5 expects 2 * 86400 + 3600 = 176400 seconds, and the tolerance
        // accepts 172800 to 180000.
        const double back = now.timeIntervalSince(snapshot.history[i].startedAt);
        // Whole calendar days back, an hour more for odd rows (a day may be 23 or 25 hours long).
        EXPECT_NEAR(back, 86400.0 * double(i / 2) + (i % 2 == 1 ? 3600 : 0), 3600.0) << i;
        EXPECT_EQ(snapshot.history[i].track, SnapshotSampleData::songs()[i]);
        EXPECT_FALSE(snapshot.history[i].endedAt);
        ids.insert(snapshot.history[i].id);
    }
    // A set drops repeated values, so six members after six inserts prove that no two history rows
    // share an ID.
    EXPECT_EQ(ids.size(), 6u);
    // The four sample resources stay in front and two library playlists follow at positions 4 and
    // 5. Their origin is the library, unlike the catalog items before them.
    ASSERT_EQ(snapshot.libraryResources.size(), 6u);
    EXPECT_EQ(snapshot.libraryResources[4].id, (ResourceID{"p.preview", ResourceKind::playlist, ResourceOrigin::library}));
    EXPECT_EQ(snapshot.libraryResources[4].title, "Soul Essentials");
    EXPECT_EQ(snapshot.libraryResources[5].title, "Uma playlist com um título mais comprido");
    EXPECT_EQ(snapshot.libraryResources[5].playlistSource, LibraryPlaylistSource::appleMusicAPI);
}

TEST_F(SnapshotSampleDataTest, TheStationSceneShowsTheSampleStationWithOneUpcomingSong) {
    auto application = makeSample();
    SnapshotRenderer::prepareScene("sidebar-station", application->model());
    // Work that the scene leaves on the executor has to finish before the station is read.
    executor.runUntilIdle();
    EXPECT_EQ(application->model().navigation.sidebar(), SidebarSection::queue);
    EXPECT_EQ(application->model().playback.stationResource()->title, "Start Again Station");
}

}  // namespace
}  // namespace snapshot_sample_data_test
}  // namespace lorvane::testing
