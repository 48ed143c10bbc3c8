// The library model over the demo catalog on manual clocks: an import's outcomes, its markers and
// status line, cancellation and replaced authorization, the account playlist refresh, the artist
// refresh, and their merges run as background work.
#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/access/LibraryText.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"
#include "catalog/CatalogFixture.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace library_test {
namespace {

using namespace std::chrono_literals;

MusicResource playlist(std::string raw, bool fromWeb, std::optional<std::string> artwork = std::nullopt) {
    MusicResource resource;
    resource.id = ResourceID{std::move(raw), ResourceKind::playlist, ResourceOrigin::library};
    resource.title = "Playlist";
    if (fromWeb) resource.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    if (artwork) resource.artworkURL = URL::make(*artwork);
    return resource;
}

class LibraryTest : public ::testing::Test, public CatalogFixture {
protected:
    LibraryTest() {
        userData.openStore(scratch.path() / "store");
        userData.loadSettings(false);
        SettingsEnvelope envelope = userData.settingsEnvelope();
        envelope.settings.importLibrary = true;
        userData.saveSettingsEnvelope(envelope, false);
        access.setIsAuthorized(true);
        QObject::connect(&library, &Library::importEnded, [this] { ++endedImports; });
        QObject::connect(&library, &Library::libraryReplaced, [this] { ++replacedLibraries; });
    }

    // Runs the sync, moving the traffic clock a second at a time while it waits for its turns.
    async::TaskHandle<void> startSync() { return start(library.sync()); }
    void drive(const async::TaskHandle<void>& handle, int seconds = 3600) {
        for (int i = 0; i < seconds && !handle.isFinished(); ++i) {
            settle();
            if (!handle.isFinished() && client.heldCount() == 0) trafficClock.advance(1s);
        }
        settle();
    }
    // Runs queued work and the store's writer in turn until neither moves: a task that awaits a
    // save goes on once the writer told its outcome.
    void settle() {
        do {
            userData.waitForWrites();
        } while (executor.runUntilIdle() > 0);
    }
    void finish(async::Task<void> task) {
        auto handle = start(std::move(task));
        settle();
        ASSERT_TRUE(handle.isFinished());
        handle.get();
    }
    // Runs until the read is parked in the data client.
    void driveUntilHeld() {
        for (int i = 0; i < 600 && client.heldCount() == 0; ++i) {
            executor.runUntilIdle();
            trafficClock.advance(1s);
        }
        ASSERT_GT(client.heldCount(), 0u);
    }
    bool markerStored() {
        SettingsStore reread(SettingsStore::Location::folder(scratch.path() / "settings"), nullptr, {});
        return reread.load(false).libraryImportStartedAt.has_value();
    }

    test::ScratchFolder scratch;
    UserData userData{SettingsStore::Location::folder(scratch.path() / "settings"),
                      UserData::Environment{.applicationSupport = scratch.path() / "support", .settings = {},
                                            .repairHistoryArtwork = {}, .makeDeviceID = {}, .now = {}}};
    AccessState access{false};
    // The status line the library writes to, read back as plain text.
    struct RecordedStatusLine final : StatusLine {
        const std::optional<std::string>& statusMessage() const override { return line; }
        void setStatusMessage(std::optional<std::string> message) override { line = std::move(message); }
        std::optional<std::string> line;
    } status;
    Library library{userData, *service, Library::Environment{.executor = executor, .clock = wallClock, .logSink = sink,
                                                       .artworkTrust = {}, .artworkBroker = nullptr,
                                                       .access = access, .status = status}};
    std::optional<std::string>& statusLine = status.line;
    int endedImports = 0;
    int replacedLibraries = 0;
};

TEST(LibraryText, CountsAreGroupedInTheUsersLocale) {
    const QLocale before;
    const struct {
        const char* locale;
        std::string updated;
        std::string identifying;
    } cases[] = {
        {"en_US", "Library updated: 50,000 songs · 1 album · 0 artists · 1,234 playlists.",
         "Identifying artists: 999 of 50,000 songs…"},
        {"de_DE", "Library updated: 50.000 songs · 1 album · 0 artists · 1.234 playlists.",
         "Identifying artists: 999 of 50.000 songs…"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(LibraryText::libraryUpdated(LibraryImportTotals(50'000, 1, 0, 1234)),
                  c.updated);
        EXPECT_EQ(LibraryText::identifyingArtists(999, 50'000), c.identifying);
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(LibraryText::libraryUpdated(LibraryImportTotals(1, 1, 1, 1)),
              "Library updated: 1 song · 1 album · 1 artist · 1 playlist.");
    EXPECT_EQ(LibraryText::identifyingArtists(0, 1), "Identifying artists: 0 of 1 song…");
    QLocale::setDefault(before);
}

TEST_F(LibraryTest, AnImportStoresTheDemoLibraryAndReportsItsTotals) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    auto handle = startSync();
    executor.runUntilIdle();
    EXPECT_TRUE(library.isSyncing());
    EXPECT_TRUE(library.importStatus().isRunning());
    EXPECT_TRUE(markerStored());
    drive(handle);

    ASSERT_TRUE(library.importStatus().is<LibraryImportStatus::Completed>());
    const auto totals = std::get<LibraryImportStatus::Completed>(library.importStatus().value()).totals;
    EXPECT_EQ(totals.songs, std::int64_t(demo.librarySongs.size()));
    EXPECT_EQ(totals.albums, std::int64_t(demo.libraryAlbums.size()));
    EXPECT_EQ(totals.playlists, std::int64_t(demo.libraryPlaylists.size()));
    EXPECT_EQ(userData.snapshot().library.size(), demo.librarySongs.size());
    EXPECT_EQ(userData.snapshot().librarySyncedAt, wallClock.now());
    EXPECT_EQ(statusLine, "Library updated: " + std::to_string(totals.songs) + " songs · " +
                              std::to_string(totals.albums) + " albums · " + std::to_string(totals.artists) +
                              " artists · " + std::to_string(totals.playlists) + " playlists.");
    EXPECT_FALSE(library.isSyncing());
    EXPECT_FALSE(library.hasSyncTask());
    EXPECT_FALSE(markerStored());
    EXPECT_EQ(endedImports, 1);
    EXPECT_EQ(replacedLibraries, 1);
    EXPECT_TRUE(library.hasImportedLibrary());
}

// The pages show a first import's card from what the library tells: it must go from running to
// finished without a moment of no card between, while the imported library is already shown but
// not yet on disk. A repeat import has no card from start to end.
TEST_F(LibraryTest, AnImportsCardGoesFromRunningToFinishedWithNothingBetween) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    std::vector<std::optional<LibraryImportCard>> shown;
    const auto look = [&] {
        const auto card = LibraryImportPresentation::card(library.importStatus(), library.hasImportedLibrary(),
                                                          userData.settingsEnvelope().importWelcomeDismissed);
        if (shown.empty() || shown.back() != card) shown.push_back(card);
    };
    QObject::connect(&library, &Library::importStatusChanged, look);
    QObject::connect(&userData, &UserData::snapshotChanged, look);
    look();
    auto first = startSync();
    drive(first);
    EXPECT_EQ(shown, (std::vector<std::optional<LibraryImportCard>>{
                         LibraryImportCard::firstAccess, LibraryImportCard::running, LibraryImportCard::completed}));

    library.dismissImportCard();
    shown.clear();
    look();
    auto repeat = startSync();
    drive(repeat);
    EXPECT_EQ(shown, (std::vector<std::optional<LibraryImportCard>>{std::nullopt, LibraryImportCard::completed}));
}

TEST_F(LibraryTest, AFirstImportRefusedByAppleMusicFailsWithoutAPreviousLibrary) {
    client.failures.push_back(
        std::make_exception_ptr(MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed)));
    auto handle = startSync();
    drive(handle);
    EXPECT_EQ(library.importStatus(), LibraryImportStatus::failed(false, LibraryImportFailureCause::appleRequest));
    EXPECT_EQ(statusLine, "Could not import");
    EXPECT_FALSE(markerStored());
    EXPECT_TRUE(userData.snapshot().library.empty());
    EXPECT_EQ(endedImports, 1);
}

TEST_F(LibraryTest, HowAnImportThatStopsEndsAndThatItsLateResultChangesNothing) {
    struct Case {
        const char* name;
        bool cancel;              // Library.cancelSync, as the application model does on lost access
        bool newGeneration;       // the authorization generation is replaced meanwhile
        bool settingOff;          // the import setting is switched off meanwhile
        LibraryImportStatus expected;
        int endedImports;
    };
    const Case cases[] = {
        {"cancelled, then a new generation", true, true, false, LibraryImportStatus::idle(), 0},
        {"cancelled in the same generation", true, false, false, LibraryImportStatus::interrupted(), 1},
        // The generation moved on without a cancel: the task's end still ends the import.
        {"a new generation alone", false, true, false, LibraryImportStatus::idle(), 0},
        {"the setting switched off", false, false, true, LibraryImportStatus::interrupted(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endedImports = 0;
        library.setImportStatus(LibraryImportStatus::idle());
        client.holding = true;
        auto handle = startSync();
        driveUntilHeld();
        ASSERT_TRUE(library.isSyncing());
        if (c.cancel) {
            library.cancelSync();
            EXPECT_FALSE(library.isSyncing());
            EXPECT_FALSE(markerStored());
        }
        if (c.newGeneration) access.renewAuthorizationGeneration();
        if (c.settingOff) {
            SettingsEnvelope envelope = userData.settingsEnvelope();
            envelope.settings.importLibrary = false;
            userData.saveSettingsEnvelope(envelope, false);
        }
        client.holding = false;
        client.release();
        drive(handle);
        ASSERT_TRUE(handle.isFinished());
        EXPECT_EQ(library.importStatus(), c.expected);
        EXPECT_FALSE(library.isSyncing());
        EXPECT_FALSE(library.hasSyncTask());
        EXPECT_FALSE(markerStored());
        EXPECT_TRUE(userData.snapshot().library.empty());
        EXPECT_EQ(endedImports, c.endedImports);
        if (c.settingOff) {
            SettingsEnvelope envelope = userData.settingsEnvelope();
            envelope.settings.importLibrary = true;
            userData.saveSettingsEnvelope(envelope, false);
        }
    }
}

// A large library's pages arrive many times a second and every change the window hears of redraws
// it: within a stage it hears at most every tenth of a second (here the wall clock stands still),
// yet each new stage reaches it at once, carrying the counts the quiet updates raised.
TEST_F(LibraryTest, WithinAStageTheWindowHearsOfProgressAtMostEveryTenthOfASecond) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    std::vector<LibraryImportRun> told;
    QObject::connect(&library, &Library::importStatusChanged, [&] {
        // The run's start, before any count, is told apart from its progress.
        const auto run = library.importStatus().run();
        if (run && !run->counts.empty()) told.push_back(*run);
    });
    auto handle = startSync();
    drive(handle);

    ASSERT_TRUE(library.importStatus().is<LibraryImportStatus::Completed>());
    ASSERT_GE(told.size(), 2u);
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_GT(told[i].stage, told[i - 1].stage) << "told twice within one stage at " << i;
    }
    const auto afterSongs = std::find_if(told.begin(), told.end(), [](const LibraryImportRun& run) {
        return run.stage > LibraryImportStage::songs;
    });
    ASSERT_NE(afterSongs, told.end());
    EXPECT_EQ(afterSongs->count(LibraryImportStage::songs), std::int64_t(demo.librarySongs.size()));
}

TEST_F(LibraryTest, AccountPlaylistsReplaceTheStoredLibraryPlaylistsOnlyWhenAllCameFromTheWeb) {
    UserSnapshot snapshot = userData.snapshot();
    snapshot.libraryResources = {playlist("p.old", false)};
    ASSERT_FALSE(userData.saveSnapshot(snapshot, false).wasRefused());
    std::vector<MusicResource> answer;
    library.accountPlaylists = [&answer]() -> async::Task<std::vector<MusicResource>> { co_return answer; };

    answer = {playlist("p.web", true), playlist("p.other", false)};
    finish(library.refreshAccountPlaylists());
    ASSERT_EQ(userData.snapshot().libraryResources.size(), 1u);
    EXPECT_EQ(userData.snapshot().libraryResources[0].id.rawValue, "p.old");

    answer = {playlist("p.web", true)};
    finish(library.refreshAccountPlaylists());
    ASSERT_EQ(userData.snapshot().libraryResources.size(), 1u);
    EXPECT_EQ(userData.snapshot().libraryResources[0].id.rawValue, "p.web");

    answer = {};
    finish(library.refreshAccountPlaylists());
    EXPECT_TRUE(userData.snapshot().libraryResources.empty());
}

// The whole-library merges run as background work: a like saved while one runs is kept, the merge
// running again from the snapshot that holds it, and the result is what the merge in place gives.
class LibraryBackgroundMergeTest : public LibraryTest {
protected:
    // Drives the task until the background work holds a job.
    void driveUntilWorking(const async::TaskHandle<void>& handle) {
        for (int i = 0; i < 3600 && work.waitingCount() == 0 && !handle.isFinished(); ++i) {
            settle();
            if (work.waitingCount() == 0 && client.heldCount() == 0) trafficClock.advance(1s);
        }
        ASSERT_EQ(work.waitingCount(), 1u);
    }
    // A like saved on the main loop, of a song the library may not hold yet.
    void like(const std::string& id) {
        UserSnapshot liked = userData.snapshot();
        Track track(Track::Parts{.id = {id, ResourceKind::song, ResourceOrigin::library}, .title = "Liked"});
        liked.preferences.push_back(TrackPreference{track, TrackAffinity::liked, wallClock.now(), std::nullopt, std::nullopt});
        ASSERT_FALSE(userData.saveSnapshot(liked, true).wasRefused());
    }
    bool holdsLike(const std::string& id) const {
        const auto& preferences = userData.snapshot().preferences;
        return std::any_of(preferences.begin(), preferences.end(), [&](const TrackPreference& preference) {
            return preference.track.id.rawValue == id && preference.affinity == TrackAffinity::liked;
        });
    }

    // The demo library imported, then saved with every song's artist check dated the distant past,
    // so a refresh looks all of them up again; `stale` is the saved snapshot.
    void importWithUncheckedCredits(UserSnapshot& stale) {
        service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
        auto import = startSync();
        drive(import);
        stale = userData.snapshot();
        for (Track& track : stale.library.edit()) track.libraryArtistCreditsCheckedAt = Date(0);
        ASSERT_FALSE(userData.saveSnapshot(stale, false).wasRefused());
    }

    async::ManualBackgroundWork work;
    Library working{userData, *service,
                    Library::Environment{.executor = executor, .clock = wallClock, .logSink = sink, .artworkTrust = {},
                                         .artworkBroker = nullptr, .access = access, .status = status, .work = &work}};
};

TEST_F(LibraryBackgroundMergeTest, ALikeSavedWhileTheImportMergesIsKeptAndTheLibraryIsTheMergeInPlace) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    auto import = start(working.sync());
    driveUntilWorking(import);
    // The main loop goes on while the merge runs: the window stays live and a like is saved.
    EXPECT_TRUE(working.isSyncing());
    like("i.liked.during.import");
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    // Merged into a snapshot that no longer holds the like: the merge runs again from the new one.
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_TRUE(working.isSyncing());
    EXPECT_EQ(work.runWaiting(), 1u);
    drive(import);

    ASSERT_TRUE(working.importStatus().is<LibraryImportStatus::Completed>());
    EXPECT_TRUE(holdsLike("i.liked.during.import"));
    EXPECT_EQ(userData.snapshot().library.size(), demo.librarySongs.size());
    const UserSnapshot mergedAway = userData.snapshot();

    // The same import merged in place gives the same snapshot.
    auto again = startSync();
    drive(again);
    ASSERT_TRUE(library.importStatus().is<LibraryImportStatus::Completed>());
    EXPECT_EQ(userData.snapshot(), mergedAway);
    // The songs it brought back are those stored: the stored list stays, not a copy of it.
    EXPECT_TRUE(userData.snapshot().library.sharesItemsWith(mergedAway.library));
}

// The account playlists replace the stored ones in a copy of the library's resources made off the
// main loop: a like saved meanwhile is kept, the change running again from the snapshot holding it.
TEST_F(LibraryBackgroundMergeTest, ALikeSavedWhileTheAccountPlaylistsAreAppliedIsKept) {
    UserSnapshot snapshot = userData.snapshot();
    snapshot.libraryResources = {playlist("p.old", false)};
    ASSERT_FALSE(userData.saveSnapshot(snapshot, false).wasRefused());
    working.accountPlaylists = []() -> async::Task<std::vector<MusicResource>> {
        co_return std::vector<MusicResource>{playlist("p.web", true)};
    };

    auto refresh = start(working.refreshAccountPlaylists());
    driveUntilWorking(refresh);
    like("i.liked.during.playlists");
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_FALSE(refresh.isFinished());
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();

    ASSERT_TRUE(refresh.isFinished());
    EXPECT_TRUE(holdsLike("i.liked.during.playlists"));
    ASSERT_EQ(userData.snapshot().libraryResources.size(), 1u);
    EXPECT_EQ(userData.snapshot().libraryResources[0].id.rawValue, "p.web");
}

TEST_F(LibraryBackgroundMergeTest, ALikeSavedWhileTheArtistRefreshWorksIsKeptAndTheLibraryIsTheRefreshInPlace) {
    UserSnapshot stale;
    ASSERT_NO_FATAL_FAILURE(importWithUncheckedCredits(stale));
    ASSERT_FALSE(stale.library.empty());

    auto refresh = start(working.refreshArtistRelationships());
    // First the library is copied and searched for the songs to look up, away from the main loop.
    driveUntilWorking(refresh);
    like(stale.library[1].id.rawValue);
    EXPECT_EQ(work.runWaiting(), 1u);
    // Then, once the lookups are done, the credits are merged away too.
    driveUntilWorking(refresh);
    like(stale.library[0].id.rawValue);
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(work.runWaiting(), 1u);
    drive(refresh);

    ASSERT_TRUE(refresh.isFinished());
    EXPECT_TRUE(holdsLike(stale.library[0].id.rawValue));
    EXPECT_TRUE(holdsLike(stale.library[1].id.rawValue));
    for (const Track& track : userData.snapshot().library) {
        EXPECT_NE(track.libraryArtistCreditsCheckedAt, Date(0)) << track.id.rawValue;
    }
    EXPECT_EQ(statusLine, std::nullopt);
    const UserSnapshot refreshedAway = userData.snapshot();

    // The same refresh run in place from the same snapshot gives the same one.
    UserSnapshot again = refreshedAway;
    again.library = stale.library;
    again.libraryResources = stale.libraryResources;
    ASSERT_FALSE(userData.saveSnapshot(again, false).wasRefused());
    auto inPlace = start(library.refreshArtistRelationships());
    drive(inPlace);
    ASSERT_TRUE(inPlace.isFinished());
    EXPECT_EQ(userData.snapshot(), refreshedAway);
}

TEST_F(LibraryBackgroundMergeTest, AnArtistRefreshWhoseLibraryIsGoneWhileItPreparesChangesNothing) {
    UserSnapshot stale;
    ASSERT_NO_FATAL_FAILURE(importWithUncheckedCredits(stale));
    const std::optional<std::string> shownBefore = statusLine;

    auto gone = std::make_unique<Library>(
        userData, *service,
        Library::Environment{.executor = executor, .clock = wallClock, .logSink = sink, .artworkTrust = {},
                             .artworkBroker = nullptr, .access = access, .status = status, .work = &work});
    auto refresh = start(gone->refreshArtistRelationships());
    driveUntilWorking(refresh);
    gone.reset();
    EXPECT_EQ(work.runWaiting(), 1u);
    drive(refresh);

    EXPECT_TRUE(refresh.isFinished());
    EXPECT_EQ(work.waitingCount(), 0u);
    EXPECT_EQ(userData.snapshot(), stale);
    EXPECT_EQ(statusLine, shownBefore);
}

// The credits the views read are built as background work from the library published; until they
// are swapped in, the views keep the credits before, and a newer library supersedes an older build.
class LibraryArtistCreditsBuildTest : public LibraryBackgroundMergeTest {
protected:
    LibraryArtistCreditsBuildTest() {
        QObject::connect(&working, &Library::artistCreditsChanged, [this] { ++creditChanges; });
    }
    static SharedList<Track> songs(std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::vector<Track> tracks;
        for (const auto& [raw, artist] : rows) {
            Track track(Track::Parts{.id = {raw, ResourceKind::song, ResourceOrigin::library}, .title = raw});
            if (artist) {
                MusicResource credit;
                credit.id = ResourceID{artist, ResourceKind::artist, ResourceOrigin::catalog};
                credit.title = artist;
                track.creditedArtists = std::vector<MusicResource>{credit};
            }
            tracks.push_back(std::move(track));
        }
        return tracks;
    }
    int creditChanges = 0;
};

TEST_F(LibraryArtistCreditsBuildTest, TheCreditsOfTheNewestLibraryAreSwappedInOnceBuilt) {
    const SharedList<Track> first = songs({{"s.1", "a.1"}, {"s.2", nullptr}});
    const SharedList<Track> second = songs({{"s.1", "a.1"}, {"s.2", "a.2"}, {"s.3", nullptr}});
    const SharedList<Track> third = songs({{"s.4", nullptr}, {"s.5", nullptr}});

    working.rebuildArtistCredits(first);
    settle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(working.artistCredits(), LibraryArtistCredits());
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(working.artistCredits(), LibraryArtistCredits(first));
    EXPECT_EQ(working.artistCredits().unidentifiedTracks.size(), 1u);
    EXPECT_EQ(creditChanges, 1);
    // The credits replaced are freed on the work, not on the main loop.
    EXPECT_EQ(work.runWaiting(), 1u);

    // Libraries published while a build runs: that build is dropped, and of those waiting only the
    // newest is built.
    working.rebuildArtistCredits(second);
    settle();
    working.rebuildArtistCredits(third);
    working.rebuildArtistCredits(second);
    settle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(working.artistCredits(), LibraryArtistCredits(first));
    EXPECT_EQ(creditChanges, 1);
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(working.artistCredits(), LibraryArtistCredits(second));
    EXPECT_TRUE(working.artistCredits().unidentifiedTracks.size() == 1u &&
                working.artistCredits().unidentifiedTracks[0].id.rawValue == "s.3");
    EXPECT_EQ(creditChanges, 2);
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(work.waitingCount(), 0u);
}

// Credits equal to those shown, built from a new list of the same songs (an import that brought
// them back), change nothing the views see, yet read the new list: the replaced one is not kept.
TEST_F(LibraryArtistCreditsBuildTest, EqualCreditsOfANewListReadThatList) {
    const SharedList<Track> first = songs({{"s.1", "a.1"}, {"s.2", nullptr}});
    working.rebuildArtistCredits(first);
    settle();
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    ASSERT_EQ(creditChanges, 1);
    EXPECT_EQ(work.runWaiting(), 1u) << "the credits replaced are freed on the work";
    settle();

    const SharedList<Track> again = songs({{"s.1", "a.1"}, {"s.2", nullptr}});
    working.rebuildArtistCredits(again);
    settle();
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(creditChanges, 1);
    EXPECT_TRUE(working.artistCredits().readsFrom(again));
    EXPECT_FALSE(working.artistCredits().readsFrom(first));
}

TEST_F(LibraryArtistCreditsBuildTest, ABuildWhoseLibraryIsGoneEndsWithoutIt) {
    auto gone = std::make_unique<Library>(
        userData, *service,
        Library::Environment{.executor = executor, .clock = wallClock, .logSink = sink, .artworkTrust = {},
                             .artworkBroker = nullptr, .access = access, .status = status, .work = &work});
    gone->rebuildArtistCredits(songs({{"s.1", "a.1"}}));
    settle();
    ASSERT_EQ(work.waitingCount(), 1u);
    gone.reset();
    EXPECT_EQ(work.runWaiting(), 1u);
    settle();
    EXPECT_EQ(work.waitingCount(), 0u);
}

}  // namespace
}  // namespace library_test
}  // namespace lorvane::testing
