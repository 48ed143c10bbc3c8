// JSON form and hash of a discovery artist.
#include "LorvaneCore/taste/DiscoveryArtist.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Reads and writes an artist as an object of two required strings, and hashes both of them, so the
// name counts as well as the id: a renamed artist generally hashes apart from its earlier self.
DiscoveryArtist json::Coding<DiscoveryArtist>::decode(const Json& value) {
    return DiscoveryArtist{json::required<std::string>(value, "id"), json::required<std::string>(value, "name")};
}

void json::Coding<DiscoveryArtist>::encode(Json& out, const DiscoveryArtist& value) {
    out = Json::object();
    json::put(out, "id", value.id);
    json::put(out, "name", value.name);
}

}  // namespace lorvane

std::size_t std::hash<lorvane::DiscoveryArtist>::operator()(const lorvane::DiscoveryArtist& artist) const noexcept {
    return lorvane::Hasher().combine(artist.id).combine(artist.name).finalize();
}
