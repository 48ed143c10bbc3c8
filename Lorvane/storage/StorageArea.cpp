// Identity texts of stored items.
#include "Lorvane/storage/StorageArea.h"

namespace lorvane {

// Joins kind, origin and raw value with colons, so equal raw values of different kinds or origins
// get different texts.
std::string resourceIdentity(const ResourceID& id) {
    std::string identity(rawValue(id.kind));
    identity += ':';
    identity += rawValue(id.origin);
    identity += ':';
    identity += id.rawValue;
    return identity;
}

std::string uuidIdentity(const UUID& id) { return id.uuidString(); }

}  // namespace lorvane
