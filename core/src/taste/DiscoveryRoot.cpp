// JSON form and hash of a discovery root.
#include "LorvaneCore/taste/DiscoveryRoot.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Reads and writes a root as a JSON object with three required keys, and hashes it over the same
// three fields. The initializer is positional, so its order must follow the order in which
// DiscoveryRoot takes its values.
DiscoveryRoot json::Coding<DiscoveryRoot>::decode(const Json& value) {
    return DiscoveryRoot{json::required<DiscoveryArtist>(value, "artist"),
                         json::required<DiscoveryRoot::Origin>(value, "origin"),
                         json::required<bool>(value, "enabled")};
}

void json::Coding<DiscoveryRoot>::encode(Json& out, const DiscoveryRoot& value) {
    out = Json::object();
    json::put(out, "artist", value.artist);
    json::put(out, "origin", value.origin);
    json::put(out, "enabled", value.enabled);
}

}  // namespace lorvane

// A field added to the root's equality may stay out of this hash, but one that equality ignores
// must not enter it.
std::size_t std::hash<lorvane::DiscoveryRoot>::operator()(const lorvane::DiscoveryRoot& root) const noexcept {
    return lorvane::Hasher().combine(root.artist).combine(root.origin).combine(root.enabled).finalize();
}
