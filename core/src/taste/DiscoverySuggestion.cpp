// JSON form of a discovery suggestion.
#include "LorvaneCore/taste/DiscoverySuggestion.h"

namespace lorvane {

// Reads and writes a suggestion as a JSON object whose five keys are all required; the nested
// candidate and root go through their own conversions.
DiscoverySuggestion json::Coding<DiscoverySuggestion>::decode(const Json& value) {
    return DiscoverySuggestion{json::required<DiscoveryCandidate>(value, "candidate"),
                               json::required<DiscoveryRoot>(value, "root"), json::required<double>(value, "score"),
                               json::required<DiscoverySuggestion::Freshness>(value, "freshness"),
                               json::required<double>(value, "affinity")};
}

// Assigning a fresh object discards whatever out held before. The keys must stay the same as those
// decode asks for, or saved suggestions no longer read back.
void json::Coding<DiscoverySuggestion>::encode(Json& out, const DiscoverySuggestion& value) {
    out = Json::object();
    json::put(out, "candidate", value.candidate);
    json::put(out, "root", value.root);
    json::put(out, "score", value.score);
    json::put(out, "freshness", value.freshness);
    json::put(out, "affinity", value.affinity);
}

}  // namespace lorvane
