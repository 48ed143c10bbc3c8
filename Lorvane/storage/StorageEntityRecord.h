// One stored item of one list of the user snapshot: its key, area, identity, position, date and
// JSON payload, as one row of the local database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Date.h"
#include "Lorvane/storage/StorageArea.h"

namespace lorvane {

struct StorageEntityRecord {
    StorageEntityRecord(StorageArea area, std::string identity, std::int64_t position, std::optional<Date> occurredAt,
                        std::string payload);
    // For rows read back exactly as stored.
    StorageEntityRecord(std::string key, std::string area, std::string identity, std::int64_t position,
                        std::optional<Date> occurredAt, std::string payload);

    // Area text + ":" + identity; unique over the whole table.
    std::string key;
    std::string area;
    std::string identity;
    // The item's index in its list, from 0.
    std::int64_t position = 0;
    std::optional<Date> occurredAt;
    // The item's JSON.
    std::string payload;

    bool operator==(const StorageEntityRecord&) const = default;
};

}  // namespace lorvane
