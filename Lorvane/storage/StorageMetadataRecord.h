// The one row of store-wide values: the data version, the library's import date and the cloud journal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

struct StorageMetadataRecord {
    static constexpr std::string_view metadataKey = "metadata";

    // The journal is set afterwards.
    StorageMetadataRecord(std::int64_t schemaVersion, std::optional<Date> librarySyncedAt)
        : schemaVersion(schemaVersion), librarySyncedAt(librarySyncedAt) {}

    std::string key = std::string(metadataKey);
    // 1 when created, never changed afterwards.
    std::int64_t schemaVersion;
    std::optional<Date> librarySyncedAt;
    // The cloud journal's JSON.
    std::optional<std::string> cloudJournal;

    bool operator==(const StorageMetadataRecord&) const = default;
};

}  // namespace lorvane
