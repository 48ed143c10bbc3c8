// JSON form and hash of a discovery exposure.
#include "LorvaneCore/taste/DiscoveryExposure.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Reads and writes an exposure as an object with a required identity and date, and hashes both, so
// showings of one identity at different times are distinct entries rather than one; choosing the
// latest is left to discovery.
DiscoveryExposure json::Coding<DiscoveryExposure>::decode(const Json& value) {
    return DiscoveryExposure{json::required<std::string>(value, "identity"), json::required<Date>(value, "date")};
}

void json::Coding<DiscoveryExposure>::encode(Json& out, const DiscoveryExposure& value) {
    out = Json::object();
    json::put(out, "identity", value.identity);
    json::put(out, "date", value.date);
}

}  // namespace lorvane

std::size_t std::hash<lorvane::DiscoveryExposure>::operator()(const lorvane::DiscoveryExposure& exposure) const noexcept {
    return lorvane::Hasher().combine(exposure.identity).combine(exposure.date).finalize();
}
