// Availability and rest rules of a track preference, its hashing and JSON object form.
#include "LorvaneCore/model/TrackPreference.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

bool TrackPreference::isAvailable(Date date) const {
    if (affinity == TrackAffinity::disliked) return false;
    return !isResting(date);
}

bool TrackPreference::isResting(Date date) const { return restingUntil && date < *restingUntil; }

void TrackPreference::setAffinity(Date date, TrackAffinity newAffinity) {
    affinity = newAffinity;
    affinityUpdatedAt = date;
}

void TrackPreference::rest(Date date) {
    restedAt = date;
    restingUntil = date.addingTimeInterval(restDuration);
}

void TrackPreference::endRest() {
    restedAt.reset();
    restingUntil.reset();
}

}  // namespace lorvane

std::size_t std::hash<lorvane::TrackPreference>::operator()(const lorvane::TrackPreference& preference) const noexcept {
    return lorvane::Hasher()
        .combine(preference.track)
        .combine(preference.affinity)
        .combine(preference.affinityUpdatedAt)
        .combine(preference.restedAt)
        .combine(preference.restingUntil)
        .finalize();
}

namespace lorvane::json {

TrackPreference Coding<TrackPreference>::decode(const Json& value) {
    return TrackPreference{
        required<Track>(value, "track"),
        required<TrackAffinity>(value, "affinity"),
        optional<Date>(value, "affinityUpdatedAt"),
        optional<Date>(value, "restedAt"),
        optional<Date>(value, "restingUntil"),
    };
}

void Coding<TrackPreference>::encode(Writer& out, const TrackPreference& value) {
    ObjectScope object(out);
    put(out, "track", value.track);
    put(out, "affinity", value.affinity);
    putIfPresent(out, "affinityUpdatedAt", value.affinityUpdatedAt);
    putIfPresent(out, "restedAt", value.restedAt);
    putIfPresent(out, "restingUntil", value.restingUntil);
}

}  // namespace lorvane::json
