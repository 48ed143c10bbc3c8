// A save lands whole or not at all: a failure after the first area leaves rows, journal and
// lastSnapshot as they were, a commit the disk refused to sync is not found after a crash, and a
// process killed at any moment of a save leaves a database that opens and holds one complete
// committed snapshot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/sqlite/SQLiteError.h"
#include "StoreTestSupport.h"
#include "support/FailingSyncFiles.h"

namespace lorvane {
namespace local_store_atomicity_test {
namespace {

using namespace test;

// Every row of both tables, as text.
std::vector<std::string> allRows(const StoreFolder& folder) {
    auto database = folder.inspect();
    std::vector<std::string> rows;
    auto entities = database.prepare(
        "SELECT key || '|' || area || '|' || identity || '|' || position || '|' || IFNULL(occurredAt, '-') || '|' || "
        "hex(payload) FROM StorageEntityRecord ORDER BY key");
    while (entities.step()) rows.push_back(entities.text(0));
    auto metadata = database.prepare(
        "SELECT key || '|' || schemaVersion || '|' || IFNULL(librarySyncedAt, '-') || '|' || hex(cloudJournal) "
        "FROM StorageMetadataRecord");
    while (metadata.step()) rows.push_back(metadata.text(0));
    return rows;
}

TEST(LocalStoreAtomicity, FailureAfterTheFirstAreaLeavesEverythingAsBefore) {
    StoreFolder folder;
    auto store = folder.open();
    store->save(sampleSnapshot());

    // Preferences (the first area) change in each case; the failure comes in a later area.
    UserSnapshot duplicateLibrary = sampleSnapshot();
    {
        TrackPreference edited = duplicateLibrary.preferences[0];
        edited.setNeutral(Date(999));
        duplicateLibrary.preferences.set(0, std::move(edited));
    }
    duplicateLibrary.library.push_back(song(1));
    UserSnapshot newSession = sampleSnapshot();
    newSession.preferences = std::vector<TrackPreference>(newSession.preferences.begin() + 1, newSession.preferences.end());
    newSession.history.push_back(session(3));

    struct Row {
        const char* name;
        const UserSnapshot& snapshot;
        std::function<void()> arrange;
    };
    const Row rows[] = {
        {"repeated library song", duplicateLibrary, [] {}},
        {"engine refuses a history row", newSession,
         [&] {
             folder.inspect().execute("CREATE TRIGGER refuse BEFORE INSERT ON StorageEntityRecord "
                                      "WHEN NEW.area = 'history' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        const auto rowsBefore = allRows(folder);
        const UserCloudJournal journalBefore = store->loadJournal();
        EXPECT_THROW(store->save(row.snapshot), Error);
        EXPECT_EQ(allRows(folder), rowsBefore);
        ASSERT_TRUE(store->lastSnapshot());
        EXPECT_EQ(*store->lastSnapshot(), sampleSnapshot());
        EXPECT_EQ(store->loadJournal(), journalBefore);
        EXPECT_EQ(folder.open()->load(), sampleSnapshot());
    }
    // The store goes on working after the failures.
    folder.inspect().execute("DROP TRIGGER refuse");
    store->save(newSession);
    EXPECT_EQ(folder.open()->load(), newSession);
    // The journal a failed save had captured into is not the one the next save builds on.
    EXPECT_EQ(store->loadJournal(), folder.open()->loadJournal());
    UserSnapshot later = newSession;
    later.pins.clear();
    store->save(later);
    EXPECT_EQ(store->loadJournal(), folder.open()->loadJournal());
}

std::unique_ptr<LocalStore> openCrashCopy(const StoreFolder& folder, const StoreFolder& copy) {
    copyAsACrashLeavesIt(folder.directory(), copy.directory());
    return copy.open();
}

TEST(LocalStoreAtomicity, ACommitTheDiskFailedToSyncIsNotFoundAfterACrash) {
    UserSnapshot liked = sampleSnapshot();
    liked.preferences.push_back(preference(9));
    struct Row {
        const char* name;
        // Whether the store is opened again (its log emptied by a clean close) before the failure.
        bool reopened;
    };
    const Row rows[] = {
        {"log holding earlier commits", false},
        {"log emptied by a clean close", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoreFolder folder;
        FailingSyncFiles files;
        auto store = folder.open();
        store->save(sampleSnapshot());
        if (row.reopened) {
            store.reset();
            store = folder.open();
            store->load();
        }
        files.failSyncs(true);
        try {
            store->save(liked);
            ADD_FAILURE() << "the save was not refused";
        } catch (const platform::sqlite::SQLiteError& error) {
            EXPECT_EQ(error.code(), SQLITE_IOERR_FSYNC);
        }
        EXPECT_GT(files.refusedSyncs(), 0);

        // The crash comes while the disk still fails; the copy is opened on a working one.
        StoreFolder copy;
        files.failSyncs(false);
        auto recovered = openCrashCopy(folder, copy);
        EXPECT_EQ(recovered->load(), sampleSnapshot());
        EXPECT_EQ(recovered->loadJournal(), store->loadJournal());

        // The store goes on: the like saved again once the disk answers is kept.
        store->save(liked);
        StoreFolder later;
        EXPECT_EQ(openCrashCopy(folder, later)->load(), liked);
    }
}

// A full disk refuses the commit's frames before any sync: the store says the disk is full, logs
// that nothing of the commit reached its log (no empty commit is needed to cut it off), and a
// crash then finds the snapshot before it.
TEST(LocalStoreAtomicity, ACommitRefusedByAFullDiskIsNamedAndNeedsNoCutOff) {
    UserSnapshot liked = sampleSnapshot();
    liked.preferences.push_back(preference(9));
    StoreFolder folder;
    FailingSyncFiles files;
    const auto lines = std::make_shared<RecordingLogSink>();
    int next = 0;
    LocalStore store(LocalStore::Location::folder(folder.directory()),
                     [next]() mutable { return uuid(90000 + ++next); }, Log("Storage", lines));
    store.save(sampleSnapshot());
    files.failWrites(true);
    try {
        store.save(liked);
        ADD_FAILURE() << "the save was not refused";
    } catch (const platform::sqlite::SQLiteError& error) {
        EXPECT_EQ(error.code() & 0xff, SQLITE_FULL);
        EXPECT_EQ(error.description(), "There isn’t enough space on the disk.");
    }
    files.failWrites(false);
    std::vector<std::string> messages;
    for (const std::string& line : lines->messages()) {
        if (line.find("commit") != std::string::npos) messages.push_back(line);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Failed commit stopped while writing its frames, none of it reached the store's log as a "
                               "commit: error=There isn’t enough space on the disk."),
              std::string::npos)
        << messages[0];

    StoreFolder copy;
    EXPECT_EQ(openCrashCopy(folder, copy)->load(), sampleSnapshot());
    store.save(liked);
    StoreFolder later;
    EXPECT_EQ(openCrashCopy(folder, later)->load(), liked);
}

// Generation k of a snapshot that changes every area, so a partly written save would show.
UserSnapshot generation(int k) {
    UserSnapshot snapshot;
    for (int n = 0; n < 40; ++n) snapshot.preferences.push_back(preference(k * 7 + n, static_cast<TrackAffinity>(k % 3)));
    for (int n = 0; n < 4; ++n) snapshot.playlists.push_back(playlist((k + n) % 9));
    for (int n = 0; n < 300; ++n) snapshot.history.push_back(session(k * 300 + n));
    for (int n = 0; n < 500; ++n) snapshot.library.push_back(song(k % 2 ? n : 500 - n));
    snapshot.librarySyncedAt = Date(k);
    return snapshot;
}

TEST(LocalStoreAtomicity, KilledWhileSavingLeavesOneCompleteSnapshot) {
    std::mt19937 random(77);
    for (int iteration = 0; iteration < 6; ++iteration) {
        StoreFolder folder;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves one generation after another until it is killed.
            try {
                auto store = folder.open();
                for (int k = 1;; ++k) store->save(generation(k));
            } catch (...) {
            }
            ::_exit(3);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(20'000, 120'000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

        auto store = folder.open();
        const UserSnapshot found = store->load();
        if (!found.librarySyncedAt) {
            EXPECT_EQ(found, UserSnapshot{}) << "iteration " << iteration;
            continue;
        }
        const int k = static_cast<int>(found.librarySyncedAt->timeIntervalSinceReferenceDate());
        EXPECT_EQ(found, generation(k)) << "iteration " << iteration;
        EXPECT_NO_THROW(store->loadJournal());
    }
}

}  // namespace
}  // namespace local_store_atomicity_test
}  // namespace lorvane
