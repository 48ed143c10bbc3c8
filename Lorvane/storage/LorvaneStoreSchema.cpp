// The SQL of the store's tables and indexes, and the version check that stands for the migration plan.
#include "Lorvane/storage/LorvaneStoreSchema.h"

#include "Lorvane/storage/LocalStore.h"
#include "Platform/sqlite/Transaction.h"

namespace lorvane {

// Creates the store's tables and indexes, and decides by the file's user_version whether a
// database may be used. A version of 0 gets the tables and then the stored version, the stored
// version passes with nothing created, and another value throws. The statements all say IF NOT
// EXISTS, so what is already there stays.
void LorvaneStoreSchema::create(platform::sqlite::Database& database) {
    database.execute(R"sql(
        CREATE TABLE IF NOT EXISTS StorageEntityRecord (
            key TEXT NOT NULL UNIQUE,
            area TEXT NOT NULL,
            identity TEXT NOT NULL,
            position INTEGER NOT NULL,
            occurredAt REAL,
            payload BLOB NOT NULL
        );
        CREATE INDEX IF NOT EXISTS StorageEntityRecord_area_occurredAt ON StorageEntityRecord (area, occurredAt);
        CREATE INDEX IF NOT EXISTS StorageEntityRecord_area_identity ON StorageEntityRecord (area, identity);
        CREATE INDEX IF NOT EXISTS StorageEntityRecord_area_position ON StorageEntityRecord (area, position);
        CREATE TABLE IF NOT EXISTS StorageMetadataRecord (
            key TEXT NOT NULL UNIQUE,
            schemaVersion INTEGER NOT NULL,
            librarySyncedAt REAL,
            cloudJournal BLOB
        );
    )sql");
}

void LorvaneStoreMigrations::prepare(platform::sqlite::Database& database) {
    // Opened before the version is read, so that the tables and the number that vouches for them
    // are committed together.
    platform::sqlite::Transaction transaction(database);
    const std::int64_t found = database.pragmaInteger("user_version");
    if (found == 0) {
        LorvaneStoreSchema::create(database);
        database.execute("PRAGMA user_version = " + std::to_string(LorvaneStoreSchema::storedVersion));
    } else if (found != LorvaneStoreSchema::storedVersion) {
        throw LocalStore::StoreError(LocalStore::StoreError::Case::unsupportedVersion, found);
    }
    transaction.commit();
}

}  // namespace lorvane
