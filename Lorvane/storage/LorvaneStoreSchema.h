// The database layout, version 1.0.0: one table per record type with a unique key, the entity
// table's three two-field indexes; and the migration plan, which lists that one schema and no stages.
#pragma once

#include <cstdint>

#include "Platform/sqlite/Database.h"

namespace lorvane {

struct LorvaneStoreSchema {
    struct VersionIdentifier {
        int major, minor, patch;
    };
    static constexpr VersionIdentifier versionIdentifier{1, 0, 0};
    // The form kept in the database file's user_version.
    static constexpr std::int64_t storedVersion =
        versionIdentifier.major * 10000 + versionIdentifier.minor * 100 + versionIdentifier.patch;

    // Creates what is missing of the tables and indexes.
    static void create(platform::sqlite::Database& database);
};

struct LorvaneStoreMigrations {
    // Makes a new file into a version 1.0.0 store and accepts one that already is; a file of any
    // other schema is refused (LocalStore::StoreError::unsupportedVersion), never migrated.
    static void prepare(platform::sqlite::Database& database);
};

}  // namespace lorvane
