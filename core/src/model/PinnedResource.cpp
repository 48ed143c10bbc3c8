// Hashing and the JSON object form of pinned resources.
#include "LorvaneCore/model/PinnedResource.h"

#include "LorvaneCore/foundation/Hasher.h"

// Hashes a pinned resource and converts it to and from JSON. The resource is stored whole, as a
// nested object in its own JSON form, beside the date of pinning, and both members are required on
// reading.
std::size_t std::hash<lorvane::PinnedResource>::operator()(const lorvane::PinnedResource& pin) const noexcept {
    return lorvane::Hasher().combine(pin.resource).combine(pin.pinnedAt).finalize();
}

namespace lorvane::json {

PinnedResource Coding<PinnedResource>::decode(const Json& value) {
    return PinnedResource{required<MusicResource>(value, "resource"), required<Date>(value, "pinnedAt")};
}

void Coding<PinnedResource>::encode(Writer& out, const PinnedResource& value) {
    ObjectScope object(out);
    put(out, "resource", value.resource);
    put(out, "pinnedAt", value.pinnedAt);
}

}  // namespace lorvane::json
