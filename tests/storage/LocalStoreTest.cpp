// The local store on a database file: the rows it writes, what it refuses to read or write, the
// journal it keeps beside the rows, and the in-memory variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "LorvaneCore/storage/UserCloudError.h"
#include "Lorvane/storage/CoderError.h"
#include "Platform/FileSystemError.h"
#include "Platform/sqlite/SQLiteError.h"
#include "Platform/sqlite/Transaction.h"
#include "StoreTestSupport.h"

namespace lorvane {
namespace local_store_test {
namespace {

using namespace test;
using StoreError = LocalStore::StoreError;

// One entity row as read back for checking, without its key. occurredAt is optional because the
// column is null for items that have no date.
struct Row {
    std::string area, identity;
    std::int64_t position;
    std::optional<double> occurredAt;
    std::string payload;
};

// Gives nothing when no row has the key, so tests can also use it to prove a row absent. The
// payload goes into a string of its own because SQLite's column memory does not outlive the
// statement, which ends with this call.
std::optional<Row> row(platform::sqlite::Database& database, const std::string& key) {
    auto select = database.prepare(
        "SELECT area, identity, position, occurredAt, payload FROM StorageEntityRecord WHERE key = ?");
    select.bind(1, key);
    if (!select.step()) return std::nullopt;
    return Row{select.text(0), select.text(1), select.int64(2), select.optionalReal(3), std::string(select.bytes(4))};
}

// Turns a thrown StoreError into a value, so a test can compare its case and version in one
// expectation. Nothing comes back if the operation finished, which then compares unequal to the
// expected error. An exception of another type passes through and fails the test.
template <class Operation>
std::optional<StoreError> storeFailure(Operation&& operation) {
    try {
        operation();
    } catch (const StoreError& error) {
        return error;
    }
    return std::nullopt;
}

class LocalStoreTest : public ::testing::Test {
protected:
    // Declared before the store because members are built in order and destroyed in reverse: the
    // folder must exist before the store opens in it, and the store must be gone before the folder
    // is.
    StoreFolder folder;
    std::unique_ptr<LocalStore> store = folder.open();
};

// Checks the columns directly through a second connection, then the whole snapshot through a
// second store, so a mistake made alike in writing and reading would still show in the columns.
TEST_F(LocalStoreTest, RowsCarryKeysDatesAndTheItemsJson) {
    UserSnapshot snapshot = sampleSnapshot();
    // The three added preferences cover the ways a row gets its date: with restedAt alone it is
    // 300; with both dates, song 11 keeps 111 and not the restedAt of 50; with neither, the column
    // is null.
    TrackPreference restedOnly{song(10), TrackAffinity::neutral, {}, {}, {}};
    restedOnly.restedAt = Date(300);
    TrackPreference both = preference(11);
    both.restedAt = Date(50);
    TrackPreference neither{song(12), TrackAffinity::neutral, {}, {}, {}};
    for (const TrackPreference& added : {restedOnly, both, neither}) snapshot.preferences.push_back(added);
    snapshot.pins.push_back({resource(8, ResourceKind::station), Date(60)});
    store->save(snapshot);

    auto database = folder.inspect();
    const std::string playlistKey = "playlists:" + playlist(1).id.uuidString();
    struct Expected {
        std::string key, identity;
        std::int64_t position;
        std::optional<double> occurredAt;
    };
    // Positions count from 0 within each area. The sample has two preferences, so the added ones
    // stand at 2, 3 and 4; it has one pin, so the added station stands at 1.
    const Expected rows[] = {
        {"preferences:song:catalog:1", "song:catalog:1", 0, 101},
        {"preferences:song:catalog:10", "song:catalog:10", 2, 300},
        {"preferences:song:catalog:11", "song:catalog:11", 3, 111},
        {"preferences:song:catalog:12", "song:catalog:12", 4, std::nullopt},
        {playlistKey, playlist(1).id.uuidString(), 0, 11},
        {"pins:station:catalog:8", "station:catalog:8", 1, 60},
        {"history:" + session(2).id.uuidString(), session(2).id.uuidString(), 1, 4998},
        {"library:song:catalog:3", "song:catalog:3", 2, std::nullopt},
        {"libraryResources:album:catalog:7", "album:catalog:7", 0, std::nullopt},
        {"discoveryChoices:reset", "reset", 1, std::nullopt},
        {"discoveryChoices:learning", "learning", 0, std::nullopt},
    };
    for (const auto& expected : rows) {
        const auto found = row(database, expected.key);
        // Must be an ASSERT: the lines below dereference the row, and a missing one has to end the
        // test here.
        ASSERT_TRUE(found) << expected.key;
        EXPECT_EQ(found->area + ":" + found->identity, expected.key);
        EXPECT_EQ(found->identity, expected.identity);
        EXPECT_EQ(found->position, expected.position) << expected.key;
        EXPECT_EQ(found->occurredAt, expected.occurredAt) << expected.key;
    }
    EXPECT_EQ(row(database, "preferences:song:catalog:1")->payload, json::encodeText(preference(1)));
    // The reset choice carries Date(40) in its payload, although its occurredAt column is expected
    // to be null above.
    EXPECT_EQ(row(database, "discoveryChoices:reset")->payload, json::encodeText(DiscoveryChoice::reset(Date(40))));

    auto metadata = database.prepare("SELECT key, schemaVersion, librarySyncedAt, cloudJournal FROM StorageMetadataRecord");
    ASSERT_TRUE(metadata.step());
    EXPECT_EQ(metadata.text(0), "metadata");
    EXPECT_EQ(metadata.int64(1), 1);
    EXPECT_EQ(metadata.optionalReal(2), 900);
    EXPECT_EQ(json::decodeText<UserCloudJournal>(metadata.bytes(3)), store->loadJournal());
    // A second step finds nothing: the metadata table holds a single row.
    EXPECT_FALSE(metadata.step());

    // A new store has nothing in memory, so what it loads must come from the file.
    const auto reopened = folder.open();
    EXPECT_EQ(reopened->load(), snapshot);
}

TEST_F(LocalStoreTest, EmptyStoreAndRowsWithoutMetadataLoad) {
    EXPECT_EQ(store->load(), UserSnapshot{});
    store->save(sampleSnapshot());
    // Drops the row that holds librarySyncedAt and the journal, while the entity rows stay. The
    // lists must still load, with the sync date empty.
    folder.inspect().execute("DELETE FROM StorageMetadataRecord");

    auto reopened = folder.open();
    UserSnapshot expected = sampleSnapshot();
    expected.librarySyncedAt.reset();
    EXPECT_EQ(reopened->load(), expected);
    // The snapshot equals what was just loaded, so no list has changed, yet the save must still
    // put the metadata row back.
    reopened->save(expected);
    auto count = folder.inspect().prepare("SELECT COUNT(*) FROM StorageMetadataRecord");
    count.step();
    EXPECT_EQ(count.int64(0), 1);
}

// The version is checked in more than one place: the metadata row when loading, and the database's
// user_version already when opening. The error carries the version that was found, here 2 and then
// 99.
TEST_F(LocalStoreTest, OtherVersionsAreRefused) {
    store->save(sampleSnapshot());
    folder.inspect().execute("UPDATE StorageMetadataRecord SET schemaVersion = 2");
    const auto failure = storeFailure([&] { folder.open()->load(); });
    EXPECT_EQ(failure, StoreError(StoreError::Case::unsupportedVersion, 2));
    EXPECT_EQ(failure->description(), "This database requires a different version of Lorvane.");

    UserSnapshot version2 = sampleSnapshot();
    version2.schemaVersion = 2;
    // Started just before the refused save, so the log leaves out the sample's own rows; it must
    // stay empty.
    RowLog log(folder);
    EXPECT_EQ(storeFailure([&] { store->save(version2); }), StoreError(StoreError::Case::unsupportedVersion, 2));
    EXPECT_TRUE(log.entries().empty());

    // A file laid out by another schema is not opened at all.
    folder.inspect().execute("PRAGMA user_version = 99");
    EXPECT_EQ(storeFailure([&] { folder.open(); }), StoreError(StoreError::Case::unsupportedVersion, 99));
}

TEST_F(LocalStoreTest, RepeatedIdentitiesAreConflictingRecords) {
    store->save(sampleSnapshot());
    auto database = folder.inspect();
    // The copy has a key of its own but keeps the area and identity of song 1, so the load has to
    // notice the clash by identity; distinct keys are not enough.
    database.execute("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                     "SELECT 'library:copy', area, identity, 9, payload FROM StorageEntityRecord "
                     "WHERE key = 'library:song:catalog:1'");
    const auto failure = storeFailure([&] { folder.open()->load(); });
    EXPECT_EQ(failure, StoreError(StoreError::Case::duplicateSnapshots));
    EXPECT_EQ(failure->description(), "The local database contains conflicting records.");
    // Without this, the load at the end of the test would still meet the conflicting row.
    database.execute("DELETE FROM StorageEntityRecord WHERE key = 'library:copy'");

    UserSnapshot twice = sampleSnapshot();
    twice.library.push_back(song(2));
    RowLog log(folder);
    EXPECT_EQ(storeFailure([&] { store->save(twice); }), StoreError(StoreError::Case::duplicateSnapshots));
    // Two preferences of one song: the journal refuses them before any row is written.
    UserSnapshot twoPreferences = sampleSnapshot();
    // Song 1 already has a preference in the sample. This one differs in affinity, but a
    // preference is identified by its song, so the two still clash.
    twoPreferences.preferences.push_back(preference(1, TrackAffinity::neutral));
    EXPECT_THROW(store->save(twoPreferences), UserCloudError);
    // With a journal handed in, the refusal is no longer a UserCloudError: the store's own check
    // for repeated identities reports the conflict.
    EXPECT_EQ(storeFailure([&] { store->save(twoPreferences, store->loadJournal()); }),
              StoreError(StoreError::Case::duplicateSnapshots));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(folder.open()->load(), sampleSnapshot());
}

// The load reads the table in its own order, not through the position index: rows whose places
// changed after they were written, and rows of an area no list has, must not change its answer.
TEST_F(LocalStoreTest, ListsLoadInPositionOrderWhateverOrderTheTableHoldsThem) {
    UserSnapshot written = sampleSnapshot();
    // Brings the library from three songs to nine, at positions 0 to 8. The update below maps each
    // position p to 8 - p, so song 1 moves from 0 to 8 and song 9 from 8 to 0.
    for (int n = 4; n <= 9; ++n) written.library.push_back(song(n));
    written.history.push_back(session(3));
    store->save(written);
    auto database = folder.inspect();
    database.execute("UPDATE StorageEntityRecord SET position = 8 - position WHERE area = 'library'");
    // Three sessions stand at 0 to 2, so 2 - position swaps the ends and leaves the middle one;
    // the two playlists below trade places in the same way.
    database.execute("UPDATE StorageEntityRecord SET position = 2 - position WHERE area = 'history'");
    database.execute("UPDATE StorageEntityRecord SET position = 1 - position WHERE area = 'playlists'");
    // Inserted last, it lands at the end of the table but stands first.
    database.execute("UPDATE StorageEntityRecord SET position = 1 WHERE area = 'pins'");
    auto insertPin = database.prepare("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                                      "VALUES ('pins:album:catalog:8', 'pins', 'album:catalog:8', 0, ?)");
    insertPin.bindBlob(1, json::encodeText(pin(8))).run();
    // The payload is deliberately not JSON: a load that tried to decode rows of an unknown area
    // would throw instead of passing over them.
    database.execute("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                     "VALUES ('laterArea:x', 'laterArea', 'x', 0, 'not JSON')");

    UserSnapshot expected = written;
    std::reverse(expected.library.edit().begin(), expected.library.edit().end());
    std::reverse(expected.history.edit().begin(), expected.history.edit().end());
    std::reverse(expected.playlists.edit().begin(), expected.playlists.edit().end());
    expected.pins = {pin(8), pin(1)};
    EXPECT_EQ(folder.open()->load(), expected);
}

// A long list is decoded in stretches at once: it comes back whole and in order, and of two bad
// rows in different stretches the first in the list is the one reported.
TEST_F(LocalStoreTest, ALongListLoadsInOrderAndReportsItsFirstBadRow) {
    constexpr int songs = 10'000;
    UserSnapshot written = sampleSnapshot();
    store->save(written);
    auto database = folder.inspect();
    {
        // Written straight into the table: a save of this many songs is slow under the sanitizers.
        platform::sqlite::Transaction transaction(database);
        auto insert = database.prepare("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                                       "VALUES (?, 'library', ?, ?, ?)");
        // Continues after the sample's three songs: song 4 gets position 3, and song 10,000 gets
        // position 9,999. The start is computed once, so the list growing inside the loop does not
        // shift it.
        for (int n = static_cast<int>(written.library.size()) + 1; n <= songs; ++n) {
            const std::string identity = resourceIdentity(songID(n));
            insert.bind(1, "library:" + identity).bind(2, identity).bind(3, std::int64_t{n - 1});
            insert.bindBlob(4, json::encodeText(song(n))).run();
            written.library.push_back(song(n));
        }
        // Has to come before the folder is opened again, as another connection sees only committed
        // rows.
        transaction.commit();
    }
    EXPECT_EQ(folder.open()->load(), written);

    // In three stretches the later bad row is the first row of the last one, and the earlier is
    // near the end of the first: the later is met first.
    database.execute("UPDATE StorageEntityRecord SET payload = '{\"title\": \"x\"}' WHERE area = 'library' AND position = 6666");
    // The two bad rows fail differently, which tells them apart: the row at 6666 has no id at all,
    // while this one has a number where the id's own structure belongs. A type mismatch at path
    // "id" therefore means that position 3300 was reported.
    database.execute("UPDATE StorageEntityRecord SET payload = '{\"id\": 7}' WHERE area = 'library' AND position = 3300");
    try {
        folder.open()->load();
        ADD_FAILURE() << "loaded a library with bad rows";
    } catch (const json::DecodingError& error) {
        EXPECT_EQ(error.errorCase(), json::DecodingError::Case::typeMismatch);
        EXPECT_EQ(error.codingPathText(), "id");
    }
}

// The same bad choice is tried from both sides: given to a save it is an invalid value, found in a
// stored row it is corrupt data.
TEST_F(LocalStoreTest, InvalidDiscoveryChoicesAreCoderErrors) {
    UserSnapshot snapshot = sampleSnapshot();
    snapshot.discoveryChoices.push_back(
        DiscoveryChoice::artist({"not-digits", ResourceKind::artist, ResourceOrigin::catalog}, true));
    try {
        store->save(snapshot);
        ADD_FAILURE() << "saved an invalid choice";
    } catch (const CoderError& error) {
        EXPECT_EQ(error.errorCase(), CoderError::Case::coderInvalidValue);
    }
    {
        auto database = folder.inspect();
        // Nothing was saved before, so a preference row here could only be left over from the
        // refused save.
        EXPECT_FALSE(row(database, "preferences:song:catalog:1"));
    }

    // A valid snapshot goes in first, so the row added by hand is the one thing the load can
    // object to.
    store->save(sampleSnapshot());
    auto database = folder.inspect();
    auto insert = database.prepare("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                                   "VALUES ('discoveryChoices:artist:x', 'discoveryChoices', 'artist:x', 2, ?)");
    // Encoding the choice does not validate it, which is what lets the test place it in the table.
    // It takes position 2, after the sample's two choices.
    insert.bindBlob(1, json::encodeText(snapshot.discoveryChoices.back())).run();
    try {
        folder.open()->load();
        ADD_FAILURE() << "loaded an invalid choice";
    } catch (const CoderError& error) {
        EXPECT_EQ(error.errorCase(), CoderError::Case::coderReadCorrupt);
    }
}

// The reopened store has to compare with what is on disk. If it took its own empty memory as the
// starting point, it would write all the rows again and the log would show them.
TEST_F(LocalStoreTest, SavingTheLoadedSnapshotWritesOnlyTheJournal) {
    store->save(sampleSnapshot());
    auto reopened = folder.open();
    RowLog log(folder);
    reopened->save(sampleSnapshot());  // no load before: the store loads first
    EXPECT_EQ(log.entries(), std::vector<std::string>{});
    ASSERT_TRUE(reopened->lastSnapshot());
    EXPECT_EQ(*reopened->lastSnapshot(), sampleSnapshot());
}

TEST_F(LocalStoreTest, TheLastSnapshotIsSharedAndNeverChangedUnderItsHolders) {
    EXPECT_EQ(store->loadShared(), store->lastSnapshot());

    const auto given = std::make_shared<const UserSnapshot>(sampleSnapshot());
    store->save(given);
    // Compares pointers, not contents: an equal copy would fail here.
    EXPECT_EQ(store->lastSnapshot(), given) << "a shared save keeps the object itself";

    UserSnapshot liked = sampleSnapshot();
    liked.preferences.push_back(preference(20));
    // Saved by plain reference while the test still holds the earlier object. The store must move
    // on to another snapshot and leave the held one as it was.
    store->save(liked);
    EXPECT_EQ(*given, sampleSnapshot());
    EXPECT_EQ(*store->lastSnapshot(), liked);

    // Unlike the object handed in above, this one was made by the store itself during a plain
    // save. The next plain save must not reuse it while it is held.
    const auto held = store->lastSnapshot();
    UserSnapshot unliked = liked;
    unliked.preferences = std::vector<TrackPreference>(unliked.preferences.begin(), unliked.preferences.end() - 1);
    store->save(unliked);
    EXPECT_EQ(*held, liked) << "a plain save does not change a snapshot someone holds";
    EXPECT_EQ(*store->lastSnapshot(), unliked);
    EXPECT_EQ(folder.open()->load(), unliked);
}

TEST_F(LocalStoreTest, TheCurrentSnapshotIsTheKnownOneUntilAnotherConnectionCommits) {
    const auto given = std::make_shared<const UserSnapshot>(sampleSnapshot());
    store->save(given);
    EXPECT_EQ(store->currentShared(), given) << "no rows read after this connection's own save";

    UserSnapshot elsewhere = sampleSnapshot();
    elsewhere.pins.clear();
    // A temporary store with a connection of its own commits and closes, which makes the snapshot
    // known to the first store out of date.
    folder.open()->save(elsewhere);
    const auto current = store->currentShared();
    // The pointers must differ, and the next line checks the contents. Asking once more must
    // return this same new object, so the rows are not read again without another commit.
    EXPECT_NE(current, given);
    EXPECT_EQ(*current, elsewhere);
    EXPECT_EQ(store->currentShared(), current) << "read once, then known";
}

TEST_F(LocalStoreTest, NewJournalsAreOnlyKeptOnceSaved) {
    // Until something is saved, each call makes up a new journal with a new device ID, so the two
    // calls disagree. After the save, this store and a newly opened one both return the stored
    // journal.
    const UUID first = store->loadJournal().deviceID;
    const UUID second = store->loadJournal().deviceID;
    EXPECT_NE(first, second);
    store->save(sampleSnapshot());
    const UserCloudJournal stored = store->loadJournal();
    EXPECT_EQ(folder.open()->loadJournal(), stored);
    // Two preferences, playlists, sessions and choices, and one pin.
    EXPECT_EQ(stored.replica.records().size(), 9u);
}

TEST_F(LocalStoreTest, JournalWrittenThroughAnotherConnectionIsReadAgain) {
    store->save(sampleSnapshot());
    // The first store already has a journal from its own save, without this account. If the save
    // below built on that one, it would write the account away.
    folder.open()->bindAccount("_elsewhere");
    UserSnapshot changed = sampleSnapshot();
    changed.pins.clear();
    store->save(changed);
    EXPECT_EQ(folder.open()->loadJournal().accountID, "_elsewhere");
}

TEST_F(LocalStoreTest, BindingAnAccountStoresItOnceAndRefusesAnother) {
    store->save(sampleSnapshot());
    RowLog log(folder);
    store->bindAccount("_first");
    EXPECT_EQ(store->loadJournal().accountID, "_first");
    // Binding the same account again is accepted; a different one is refused and must leave the
    // journal as it was.
    store->bindAccount("_first");
    const UserCloudJournal bound = store->loadJournal();
    try {
        store->bindAccount("_second");
        ADD_FAILURE() << "bound a second account";
    } catch (const UserCloudError& error) {
        EXPECT_EQ(error, UserCloudError(UserCloudError::Case::accountChanged));
    }
    EXPECT_EQ(store->loadJournal(), bound);
    // Binding may change the metadata row, which holds the journal, but no entity row.
    for (const auto& entry : log.entries()) EXPECT_EQ(entry, "update metadata");
}

TEST_F(LocalStoreTest, ResetEmptiesTheRowsAndJournalsTheDeletions) {
    store->save(sampleSnapshot());
    // Taken from the first record alone; the loop below expects all records to end up exactly one
    // counterBlock above it.
    const std::uint64_t before = store->loadJournal().replica.records().front().revision.counter;
    store->reset();
    EXPECT_EQ(folder.open()->load(), UserSnapshot{});
    auto count = folder.inspect().prepare("SELECT COUNT(*) FROM StorageEntityRecord");
    count.step();
    EXPECT_EQ(count.int64(0), 0);
    const UserCloudJournal journal = store->loadJournal();
    // The rows are gone but the nine records remain, now without values: a deletion is a record
    // with a newer revision, not a missing record.
    EXPECT_EQ(journal.replica.records().size(), 9u);
    for (const auto& record : journal.replica.records()) {
        EXPECT_FALSE(record.value);
        EXPECT_EQ(record.revision.counter, before + UserCloudJournal::counterBlock);
    }
}

TEST(LocalStorePlaces, DefaultFolderAndInMemoryVariant) {
    ScratchFolder scratch;
    LocalStore onDisk(LocalStore::Location::inApplicationSupport(scratch.path() / "Application Support"));
    onDisk.save(sampleSnapshot());
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "Application Support" / "Lorvane" / "Lorvane.store"));

    LocalStore memory(LocalStore::Location::inMemory());
    EXPECT_EQ(memory.load(), UserSnapshot{});
    memory.save(sampleSnapshot());
    EXPECT_EQ(memory.load(), sampleSnapshot());
    // A second in-memory store starts empty, so such stores share nothing with one another.
    EXPECT_EQ(LocalStore(LocalStore::Location::inMemory()).load(), UserSnapshot{});
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "ignored"));

    // A regular file stands where the parent folder should be, so the store's folder cannot be
    // created and the failure comes from the file system.
    ScratchFolder::write(scratch.path() / "file", "x");
    EXPECT_THROW(LocalStore(LocalStore::Location::folder(scratch.path() / "file" / "store")), platform::FileSystemError);
    // The folder is fine here but the database file is not: 4096 bytes of 'x' lack the header
    // SQLite requires, so the error comes from SQLite, already on construction.
    ScratchFolder::write(scratch.path() / "junk" / "Lorvane.store", std::string(4096, 'x'));
    EXPECT_THROW(LocalStore(LocalStore::Location::folder(scratch.path() / "junk")), platform::sqlite::SQLiteError);
}

}  // namespace
}  // namespace local_store_test
}  // namespace lorvane
