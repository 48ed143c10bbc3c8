// JSON form and hash of a discovery signal.
#include "LorvaneCore/taste/DiscoverySignal.h"

namespace lorvane {

// Converts a signal to and from a JSON object and hashes it over the same six fields. Both
// directions must use the same keys, and duration alone goes through the optional helpers.
void to_json(json::Json& j, const DiscoverySignal& signal) {
    j = json::Json::object();
    json::put(j, "id", signal.id);
    json::put(j, "artistID", signal.artistID);
    json::put(j, "kind", signal.kind);
    json::put(j, "date", signal.date);
    json::put(j, "seconds", signal.seconds);
    json::putIfPresent(j, "duration", signal.duration);
}

// Fills the signal in place, so if a later read throws, the fields before it have already been
// overwritten.
void from_json(const json::Json& j, DiscoverySignal& signal) {
    signal.id = json::required<std::string>(j, "id");
    signal.artistID = json::required<std::string>(j, "artistID");
    signal.kind = json::required<DiscoverySignal::Kind>(j, "kind");
    signal.date = json::required<Date>(j, "date");
    signal.seconds = json::required<double>(j, "seconds");
    signal.duration = json::optional<double>(j, "duration");
}

}  // namespace lorvane

namespace {

// The shifts of the running seed make the result depend on order, so swapping the id and artistID
// values normally changes the hash.
std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t std::hash<lorvane::DiscoverySignal>::operator()(const lorvane::DiscoverySignal& signal) const noexcept {
    // std::hash<double> maps 0 and -0 alike, which keeps the hash in step with ==.
    std::size_t h = std::hash<std::string>{}(signal.id);
    h = combine(h, std::hash<std::string>{}(signal.artistID));
    h = combine(h, std::hash<lorvane::DiscoverySignal::Kind>{}(signal.kind));
    h = combine(h, std::hash<lorvane::Date>{}(signal.date));
    h = combine(h, std::hash<double>{}(signal.seconds));
    // A present duration is mixed with 1 first, so a duration of 0 does not simply hash like an
    // absent one, which contributes 0.
    h = combine(h, signal.duration ? combine(1, std::hash<double>{}(*signal.duration)) : 0);
    return h;
}
