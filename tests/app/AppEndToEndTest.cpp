// The whole program over a temporary container, the demo music form and manual clocks: a first
// start that imports the demo library, a second start that finds everything again, and the reset
// of all data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "AppFixture.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"
#include "Platform/defaults/Defaults.h"

namespace lorvane {
namespace app_end_to_end_test {
namespace {

Track song(std::string raw) {
    return Track(Track::Parts{.id = ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::catalog},
                              .title = "A Song",
                              .artist = "An Artist",
                              .album = "An Album",
                              .duration = 200.0});
}

class AppEndToEndTest : public testing::AppFixture {
protected:
    platform::DemoCatalog demo;
};

TEST_F(AppEndToEndTest, AFirstStartCreatesTheContainerAndImportsTheDemoLibrary) {
    auto model = makeModel();
    EXPECT_FALSE(std::filesystem::exists(container.root));
    launch(*model);

    expectFirstStartImported(*model, demo);
    EXPECT_TRUE(model->userData().store());
    EXPECT_TRUE(model->access().canPlay());
    EXPECT_TRUE(model->userData().settings().importLibrary);
    EXPECT_FALSE(model->userData().settingsEnvelope().libraryImportStartedAt);
    EXPECT_EQ(model->library().artistCredits(), LibraryArtistCredits(model->userData().snapshot().library));
}

TEST_F(AppEndToEndTest, AFirstStartOnTheDemoHasItsLibraryImportedAndSavedWithinThreeSeconds) {
    using namespace std::chrono_literals;
    auto model = makeModel();
    AppLifecycle lifecycle(*model);
    const async::Instant shown = clock.now();
    auto launched = async::spawn(executor, lifecycle.launch());
    auto importing = [&] {
        return !launched.isFinished() || model->library().isSyncing() || model->library().hasSyncTask();
    };
    // Only the start's own short waits may pass on the clock: the demo's reads are not paced.
    // Queued work and the store's writer run in turn: the import ends once its save is durable.
    const auto imported = [&] { return !importing(); };
    for (int step = 0; step < 30 && importing(); ++step) {
        settle(imported);
        if (!importing()) break;
        clock.advance(100ms);
        wallClock.advance(0.1);
    }
    settle(imported);
    ASSERT_FALSE(importing()) << "the demo import was still running after 3 s";
    EXPECT_LE(clock.now() - shown, 3s);
    EXPECT_EQ(storedSnapshot(container).library.size(), demo.librarySongs.size());
    EXPECT_TRUE(model->library().importStatus().is<LibraryImportStatus::Completed>());
}

TEST_F(AppEndToEndTest, AnAlbumPlaysToItsEndThenTheLastSongsStationContinuesAndTheHistoryKeepsTheSessions) {
    auto model = makeModel();
    launch(*model);
    const UserSnapshot& snapshot = model->userData().snapshot();
    ASSERT_FALSE(snapshot.library.empty());
    // The library songs of the album of the first song that has a catalog identity, in order.
    const std::string album = snapshot.library.front().album;
    std::vector<QueueEntry> entries;
    for (const Track& track : snapshot.library) {
        if (track.album == album && track.duration) entries.push_back(QueueEntry{UUID::random(), track});
    }
    ASSERT_GE(entries.size(), 3u);
    Playback& playback = model->playback();
    run(playback.playQueue(QueueState::playingFrom(entries, 0, [](const Track&) { return true; })));
    ASSERT_EQ(playback.queue().entries.size(), entries.size());

    model->taste().toggleLike(entries[0].track);
    model->taste().rest(entries[1].track);
    executor.runUntilIdle();
    const auto& queued = playback.queue().entries;
    EXPECT_TRUE(std::none_of(queued.begin(), queued.end(),
                             [&](const QueueEntry& entry) { return entry.track.id == entries[1].track.id; }));

    // The queue runs out; continuation then plays the last song's station.
    driveUntil([&] { return model->player().isStation(); }, 7200);
    EXPECT_FALSE(model->userData().snapshot().history.empty());
    const auto& preferences = model->userData().snapshot().preferences;
    EXPECT_TRUE(std::any_of(preferences.begin(), preferences.end(), [&](const TrackPreference& preference) {
        return preference.track.id == entries[0].track.id && preference.affinity == TrackAffinity::liked;
    }));

    AppLifecycle(*model).terminate();
    EXPECT_FALSE(storedSnapshot(container).history.empty());
}

TEST_F(AppEndToEndTest, ContinuationLeavesOutTheCatalogCopiesOfTheLibrarySongsJustHeard) {
    auto model = makeModel();
    launch(*model);
    // A library album opened as its page reads it: the songs come without their catalog twins' ids.
    const auto& resources = model->userData().snapshot().libraryResources.items();
    const auto album = std::find_if(resources.begin(), resources.end(), [](const MusicResource& resource) {
        return resource.id.kind == ResourceKind::album && resource.id.origin == ResourceOrigin::library;
    });
    ASSERT_NE(album, resources.end());
    // The album's songs as the catalog service reads a library album: they name no catalog twin.
    auto reading = async::spawn(executor, model->catalog().detail(*album));
    driveUntil([&] { return reading.isFinished(); });
    const std::vector<Track> songs = reading.get().tracks;
    ASSERT_GE(songs.size(), 2u);
    ASSERT_FALSE(songs.front().catalogID);

    // Each heard song's catalog twin, as the library knows it.
    std::set<std::string> heardTwins;
    for (const Track& song : songs) {
        for (const Track& stored : model->userData().snapshot().library) {
            if (stored.id == song.id && stored.catalogID) heardTwins.insert(stored.catalogID->rawValue);
        }
    }
    ASSERT_EQ(heardTwins.size(), songs.size()) << "every song of a saved catalog album has its twin";

    std::vector<std::string> statuses;
    QObject::connect(&model->continuation(), &Continuation::statusShown,
                     [&](const std::string& text) { statuses.push_back(text); });
    std::vector<QueueEntry> entries;
    for (const Track& song : songs) entries.push_back(QueueEntry{UUID::random(), song});
    run(model->playback().playQueue(QueueState::playingFrom(entries, 0, [](const Track&) { return true; })));
    driveUntil([&] { return model->player().isStation(); }, 7200);

    const auto isHeard = [&](const Track& track) {
        return track.id.origin == ResourceOrigin::catalog && heardTwins.count(track.id.rawValue) > 0;
    };
    const std::vector<Track> upcoming = model->continuation().stationUpcoming();
    EXPECT_TRUE(std::none_of(upcoming.begin(), upcoming.end(), isHeard)) << "the station's list leaves them out";

    // Half an hour of the station: the songs it plays for a second or more, and those it skipped.
    std::vector<Track> played;
    for (int second = 0; second < 1800 && model->player().isStation(); ++second) {
        settle([] { return false; });
        const std::optional<Track>& now = model->player().nowPlaying();
        if (now && (played.empty() || played.back().id != now->id)) played.push_back(*now);
        clock.advance(std::chrono::seconds(1));
        wallClock.advance(1);
    }
    ASSERT_GE(played.size(), 3u);
    // The album is shorter than the three skips after which a heard song would play anyway.
    ASSERT_LE(songs.size(), std::size_t(ContinuationRun::maximumConsecutiveSkips));
    for (const Track& track : played) EXPECT_FALSE(isHeard(track)) << track.title << " played again";
    const auto justPlayed = std::count_if(statuses.begin(), statuses.end(), [](const std::string& text) {
        return text.ends_with("”: it just played.");
    });
    EXPECT_GE(justPlayed, 1) << "the station reached a song of the album and skipped it";
}

TEST_F(AppEndToEndTest, ASecondStartFindsTheLibraryTheUsersDataTheSettingsAndTheQueueAgain) {
    QueueState savedQueue;
    {
        auto model = makeModel();
        launch(*model);
        UserSnapshot snapshot = model->userData().snapshot();
        TrackPreference liked{.track = song("1001"), .affinity = TrackAffinity::liked,
                              .affinityUpdatedAt = wallClock.now(), .restedAt = {}, .restingUntil = {}};
        snapshot.preferences.push_back(liked);
        ASSERT_FALSE(model->userData().saveSnapshot(snapshot, true).wasRefused());
        model->settings().setBackground(AppBackground::ocean);
        model->settings().setContinuesWithStation(false);
        std::vector<QueueEntry> entries;
        for (std::size_t i = 0; i < 3; ++i) entries.push_back(QueueEntry{UUID::random(), snapshot.library[i]});
        run(model->playback().playQueue(QueueState::playingFrom(entries, 1, [](const Track&) { return true; })));
        savedQueue = model->playback().queue();
        AppLifecycle(*model).terminate();
    }
    const UserSnapshot before = storedSnapshot(container);

    auto model = makeModel();
    run(model->start());
    // The start may refresh the library's playlists and credits; the user's own data is as it was.
    const UserSnapshot& after = model->userData().snapshot();
    EXPECT_EQ(after.preferences, before.preferences);
    EXPECT_EQ(after.history, before.history);
    EXPECT_EQ(after.librarySyncedAt, before.librarySyncedAt);
    ASSERT_EQ(after.library.size(), before.library.size());
    for (std::size_t i = 0; i < after.library.size(); ++i) EXPECT_EQ(after.library[i].id, before.library[i].id);
    EXPECT_EQ(model->playback().queue().entries, savedQueue.entries);
    EXPECT_EQ(model->playback().queue().currentEntryID, savedQueue.currentEntryID);
    ASSERT_EQ(model->userData().snapshot().preferences.size(), 1u);
    EXPECT_EQ(model->userData().settings().background, AppBackground::ocean);
    EXPECT_FALSE(model->userData().settings().continuesWithStation);
    EXPECT_TRUE(model->userData().settings().importLibrary);
    EXPECT_EQ(model->library().importStatus(), LibraryImportStatus::idle());
    EXPECT_TRUE(model->library().hasImportedLibrary());
}

// A rest or dislike is kept, and the process is killed before the queue's checkpoint after it:
// the next start restores the queue without the song kept out, shows none of it and steps past it.
TEST_F(AppEndToEndTest, AStartAfterAKillRightAfterARestOrDislikeLeavesTheKeptOutSongOutOfTheQueue) {
    enum class Change { rest, dislike };
    struct Case {
        const char* name;
        Change change;
        std::size_t keptOut;  // The place of the song kept out in a queue of four playing its first.
    };
    const Case cases[] = {
        {"a rest of the next song", Change::rest, 1},
        {"a dislike of the next song", Change::dislike, 1},
        {"a rest of the last song", Change::rest, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(container.root);
        std::vector<QueueEntry> entries;
        std::optional<PlaybackSession> beforeTheChange;
        const auto storedSession = [&] {
            platform::Defaults defaults(container.preferences, "org.lorvane.Lorvane");
            return PlaybackSessionStore(false, std::nullopt, &defaults).load();
        };
        {
            auto model = makeModel();
            launch(*model);
            const UserSnapshot& snapshot = model->userData().snapshot();
            ASSERT_GE(snapshot.library.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) entries.push_back(QueueEntry{UUID::random(), snapshot.library[i]});
            run(model->playback().playQueue(QueueState::playingFrom(entries, 0, [](const Track&) { return true; })));
            beforeTheChange = storedSession();
            ASSERT_TRUE(beforeTheChange);
            ASSERT_EQ(beforeTheChange->queue.entries.size(), 4u);
            const Track& song = entries[c.keptOut].track;
            if (c.change == Change::rest) {
                model->taste().rest(song);
            } else {
                model->taste().toggleDislike(song);
            }
            executor.runUntilIdle();
            flushWrites();
        }
        // What a kill before the queue's checkpoint leaves: the change kept, the queue as before it.
        {
            platform::Defaults defaults(container.preferences, "org.lorvane.Lorvane");
            PlaybackSessionStore(false, std::nullopt, &defaults).save(*beforeTheChange);
        }
        const auto holdsKeptOut = [&](const std::vector<QueueEntry>& queued) {
            return std::any_of(queued.begin(), queued.end(), [&](const QueueEntry& entry) {
                return entry.track.id == entries[c.keptOut].track.id;
            });
        };
        ASSERT_TRUE(holdsKeptOut(storedSession()->queue.entries));

        auto model = makeModel();
        run(model->start());
        Playback& playback = model->playback();
        EXPECT_EQ(playback.queue().currentEntryID, entries[0].id);
        EXPECT_FALSE(holdsKeptOut(playback.queue().upcomingEntries())) << "Up next lists it";
        EXPECT_EQ(playback.queue().entries.size(), 3u);
        ASSERT_TRUE(playback.session().restored());
        EXPECT_FALSE(holdsKeptOut(playback.session().restored()->queue.entries)) << "resuming plays it";
        EXPECT_FALSE(holdsKeptOut(storedSession()->queue.entries)) << "the next start meets it again";
        run(playback.next());
        ASSERT_TRUE(playback.queue().currentEntry());
        EXPECT_NE(playback.queue().currentEntry()->track.id, entries[c.keptOut].track.id) << "Next plays it";
        AppLifecycle(*model).terminate();
    }
}

// The session is written after the command that changed it; the quit's own save is on disk when
// the quit returns, with the position played since the last save.
TEST_F(AppEndToEndTest, TheQuitLeavesTheSessionAsItStandsOnDisk) {
    using namespace std::chrono_literals;
    auto model = makeModel();
    launch(*model);
    const UserSnapshot& snapshot = model->userData().snapshot();
    ASSERT_GE(snapshot.library.size(), 3u);
    std::vector<QueueEntry> entries;
    for (std::size_t i = 0; i < 3; ++i) entries.push_back(QueueEntry{UUID::random(), snapshot.library[i]});
    run(model->playback().playQueue(QueueState::playingFrom(entries, 1, [](const Track&) { return true; })));
    const auto stored = [&] {
        platform::Defaults defaults(container.preferences, "org.lorvane.Lorvane");
        return PlaybackSessionStore(false, std::nullopt, &defaults).load();
    };
    ASSERT_TRUE(stored());
    EXPECT_LT(stored()->position, 1.0);
    clock.advance(20s);
    wallClock.advance(20);
    AppLifecycle(*model).terminate();
    const std::optional<PlaybackSession> quit = stored();
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->queue.currentEntryID, entries[1].id);
    EXPECT_GE(quit->position, 19.0);
}

TEST_F(AppEndToEndTest, ARestartSettlesTheLaunchsLibraryRefreshOnlyOnceTheRefreshHasEnded) {
    {
        auto model = makeModel();
        launch(*model);
        EXPECT_TRUE(model->state().isLaunchSyncSettled());
        AppLifecycle(*model).terminate();
    }
    auto model = makeModel();
    ASSERT_FALSE(model->state().isLaunchSyncSettled());
    AppLifecycle lifecycle(*model);
    auto launched = async::spawn(executor, lifecycle.launch());
    bool refreshed = false;
    // Checked at every turn: settled while the refresh is asked for or runs would let home show
    // the listening-history notice for a moment and take it away again.
    for (int step = 0; step < 200000 && !launched.isFinished(); ++step) {
        flushWrites();
        executor.runOne();
        const bool syncing = model->library().isSyncing() || model->library().hasSyncTask();
        refreshed = refreshed || syncing;
        if (model->state().isLaunchSyncSettled()) {
            ASSERT_FALSE(syncing) << "step " << step;
        }
        if (executor.pendingCount() == 0) {
            clock.advance(std::chrono::milliseconds(100));
            wallClock.advance(0.1);
        }
    }
    ASSERT_TRUE(launched.isFinished());
    EXPECT_TRUE(refreshed) << "a restart with an imported library refreshes it";
    EXPECT_TRUE(model->state().isLaunchSyncSettled());
}

// The first start's import ends with its card and its status line; a later start refreshes the
// library by itself and says nothing of it: no "All set!" card, no "Library updated" line.
TEST_F(AppEndToEndTest, AReturningUserMeetsNoFinishedImportCardAndNoLibraryUpdatedLine) {
    const auto card = [](AppModel& model) {
        return LibraryImportPresentation::card(model.library().importStatus(), model.library().hasImportedLibrary(),
                                               model.userData().settingsEnvelope().importWelcomeDismissed);
    };
    {
        auto model = makeModel();
        launch(*model);
        settle([&] { return model->library().importStatus().is<LibraryImportStatus::Completed>(); });
        EXPECT_EQ(card(*model), LibraryImportCard::completed);
        ASSERT_TRUE(model->state().statusMessage());
        EXPECT_TRUE(model->state().statusMessage()->starts_with("Library updated: "));
        AppLifecycle(*model).terminate();
    }
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        auto model = makeModel();
        launch(*model);
        EXPECT_EQ(model->library().importStatus(), LibraryImportStatus::idle());
        EXPECT_EQ(card(*model), std::nullopt);
        EXPECT_EQ(model->state().statusMessage(), std::nullopt);
        AppLifecycle(*model).terminate();
    }
}

TEST_F(AppEndToEndTest, ResetEmptiesEverythingAndARestartShowsAnEmptyStore) {
    auto model = makeModel();
    launch(*model);
    model->settings().setBackground(AppBackground::jade);
    ASSERT_FALSE(model->userData().snapshot().library.empty());

    for (const char* wrong : {"reset", " RESET", "RESET "}) EXPECT_FALSE(model->maintenance().resetAllData(wrong)) << wrong;
    EXPECT_FALSE(model->userData().snapshot().library.empty());

    const UUID generation = model->access().authorizationGeneration();
    EXPECT_TRUE(model->maintenance().resetAllData("RESET"));
    EXPECT_EQ(model->userData().snapshot(), UserSnapshot());
    EXPECT_FALSE(model->userData().settings().importLibrary);
    EXPECT_EQ(model->userData().settings().background, AppBackground::jade);
    EXPECT_EQ(model->library().importStatus(), LibraryImportStatus::idle());
    EXPECT_NE(model->access().authorizationGeneration(), generation);
    // The store is emptied on its writer and the settings written off the main loop: the
    // maintenance lasts until both have ended.
    EXPECT_TRUE(model->state().isMaintainingData());
    model->userData().waitForWrites();
    executor.runUntilIdle();
    EXPECT_FALSE(model->state().isMaintainingData());
    // The demo never syncs: nothing is said of deletions elsewhere.
    EXPECT_EQ(model->state().statusMessage(),
              "Lorvane data was reset on this computer. Your Apple Music account was preserved.");
    model.reset();
    executor.runUntilIdle();

    auto restarted = makeModel();
    run(restarted->start());
    EXPECT_EQ(restarted->userData().snapshot(), UserSnapshot());
    EXPECT_FALSE(restarted->userData().settings().importLibrary);
}

TEST_F(AppEndToEndTest, AResetThatFailsAfterEmptyingTheStoreStillShowsTheEmptyData) {
    auto model = makeModel();
    launch(*model);
    // The settings cannot be written any more: a folder stands where their file goes.
    const auto settingsFile = container.preferences / "org.lorvane.Lorvane.json";
    std::filesystem::remove(settingsFile);
    std::filesystem::create_directories(settingsFile / "blocked");

    // The settings are written off the main loop: their refusal is told when their write ends.
    EXPECT_TRUE(model->maintenance().resetAllData("RESET"));
    model->userData().waitForWrites();
    executor.runUntilIdle();
    EXPECT_TRUE(model->state().errorMessage());
    EXPECT_FALSE(model->state().isMaintainingData());
    EXPECT_NE(model->state().statusMessage(),
              "Lorvane data was reset on this computer. Your Apple Music account was preserved.");
    EXPECT_EQ(storedSnapshot(container), UserSnapshot());
    // The old library is no longer in memory, where the next save would have written it back.
    EXPECT_EQ(model->userData().snapshot(), UserSnapshot());
    const SaveResult saved = model->userData().saveSnapshot(model->userData().snapshot(), true);
    model->userData().waitForWrites();
    ASSERT_TRUE(saved.isDurable());
    EXPECT_EQ(storedSnapshot(container), UserSnapshot());
}

}  // namespace
}  // namespace app_end_to_end_test
}  // namespace lorvane
