// The revision's JSON object: {"counter": exact unsigned 64-bit number, "deviceID": UUID text},
// with "roomKeys" and "roomDevice" only on a new key for room, so every other record reads and
// writes as it always did.
#include "LorvaneCore/storage/UserCloudRevision.h"

#include "LorvaneCore/foundation/Hasher.h"

std::size_t std::hash<lorvane::UserCloudRevision>::operator()(const lorvane::UserCloudRevision& revision) const noexcept {
    return lorvane::Hasher()
        .combine(revision.counter)
        .combine(revision.deviceID)
        .combine(revision.roomKeys)
        .combine(revision.roomDevice)
        .finalize();
}

namespace lorvane::json {

UserCloudRevision Coding<UserCloudRevision>::decode(const Json& value) {
    UserCloudRevision revision{required<std::uint64_t>(value, "counter"), required<UUID>(value, "deviceID")};
    revision.roomKeys = optional<std::uint64_t>(value, "roomKeys").value_or(0);
    if (revision.roomKeys != 0) revision.roomDevice = required<UUID>(value, "roomDevice");
    return revision;
}

void Coding<UserCloudRevision>::encode(Writer& out, const UserCloudRevision& value) {
    ObjectScope object(out);
    put(out, "counter", value.counter);
    put(out, "deviceID", value.deviceID);
    if (value.roomKeys == 0) return;
    put(out, "roomKeys", value.roomKeys);
    put(out, "roomDevice", value.roomDevice);
}

}  // namespace lorvane::json
