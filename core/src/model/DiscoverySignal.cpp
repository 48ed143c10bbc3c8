// JSON form and hash of a discovery signal.
#include "LorvaneCore/model/DiscoverySignal.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Writes a discovery signal as a JSON object, reads it back and hashes it over the same six
// members. The duration is the one optional member: it is put in when present and may be absent on
// reading, while the others are required. Member names must stay the same in encode and decode, or
// stored signals can no longer be read.
void json::Coding<DiscoverySignal>::encode(json::Json& j, const DiscoverySignal& signal) {
    j = json::Json::object();
    json::put(j, "id", signal.id);
    json::put(j, "artistID", signal.artistID);
    json::put(j, "kind", signal.kind);
    json::put(j, "date", signal.date);
    json::put(j, "seconds", signal.seconds);
    json::putIfPresent(j, "duration", signal.duration);
}

DiscoverySignal json::Coding<DiscoverySignal>::decode(const json::Json& j) {
    // Value-initialised, so that no number is left undefined while the members are filled in one
    // by one.
    DiscoverySignal signal{};
    signal.id = json::required<std::string>(j, "id");
    signal.artistID = json::required<std::string>(j, "artistID");
    signal.kind = json::required<DiscoverySignal::Kind>(j, "kind");
    signal.date = json::required<Date>(j, "date");
    signal.seconds = json::required<double>(j, "seconds");
    signal.duration = json::optional<double>(j, "duration");
    return signal;
}

}  // namespace lorvane

std::size_t std::hash<lorvane::DiscoverySignal>::operator()(const lorvane::DiscoverySignal& signal) const noexcept {
    // std::hash<double> maps 0 and -0 alike, which keeps the hash in step with ==.
    return lorvane::Hasher()
        .combine(signal.id)
        .combine(signal.artistID)
        .combine(signal.kind)
        .combine(signal.date)
        .combine(signal.seconds)
        .combine(signal.duration)
        .finalize();
}
