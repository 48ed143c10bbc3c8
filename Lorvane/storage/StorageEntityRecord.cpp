// The key of a new row is derived from its area and identity.
#include "Lorvane/storage/StorageEntityRecord.h"

namespace lorvane {

// Builds a row either from an item, deriving the key, or from stored columns. Pins with
// "song:catalog:123" give "pins:song:catalog:123"; key is declared before identity, so it copies
// the text before the move empties it.
StorageEntityRecord::StorageEntityRecord(StorageArea area, std::string identity, std::int64_t position,
                                         std::optional<Date> occurredAt, std::string payload)
    : key(std::string(rawValue(area)) + ":" + identity),
      area(rawValue(area)),
      identity(std::move(identity)),
      position(position),
      occurredAt(occurredAt),
      payload(std::move(payload)) {}

// Key and area are taken as given, unchecked, so an area text outside StorageArea is kept.
StorageEntityRecord::StorageEntityRecord(std::string key, std::string area, std::string identity, std::int64_t position,
                                         std::optional<Date> occurredAt, std::string payload)
    : key(std::move(key)),
      area(std::move(area)),
      identity(std::move(identity)),
      position(position),
      occurredAt(occurredAt),
      payload(std::move(payload)) {}

}  // namespace lorvane
