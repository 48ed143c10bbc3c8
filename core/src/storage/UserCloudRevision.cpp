// The revision's JSON object: {"counter": exact unsigned 64-bit number, "deviceID": UUID text}.
#include "LorvaneCore/storage/UserCloudRevision.h"

#include "LorvaneCore/foundation/Hasher.h"

std::size_t std::hash<lorvane::UserCloudRevision>::operator()(const lorvane::UserCloudRevision& revision) const noexcept {
    return lorvane::Hasher().combine(revision.counter).combine(revision.deviceID).finalize();
}

namespace lorvane::json {

UserCloudRevision Coding<UserCloudRevision>::decode(const Json& value) {
    return {required<std::uint64_t>(value, "counter"), required<UUID>(value, "deviceID")};
}

void Coding<UserCloudRevision>::encode(Writer& out, const UserCloudRevision& value) {
    ObjectScope object(out);
    put(out, "counter", value.counter);
    put(out, "deviceID", value.deviceID);
}

}  // namespace lorvane::json
