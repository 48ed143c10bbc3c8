// Availability and rest rules of a track preference, its hashing and JSON object form.
#include "LorvaneCore/model/TrackPreference.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonCursor.h"

namespace lorvane {

// Tells whether a track is available at a date, and hashes its preference and converts it to and
// from JSON. A dislike blocks the track at every date, a rest only until restingUntil. Affinity
// and rest live in separate fields, so ending a rest leaves a dislike in force. JSON is read from
// a parsed value or directly from text through a cursor; both ways require the track and affinity
// and let the three dates be absent.
bool TrackPreference::isAvailable(Date date) const {
    if (affinity == TrackAffinity::disliked) return false;
    return !isResting(date);
}

// The end is exclusive: with restingUntil at 100, date 99 is resting and 100 is not. restedAt
// plays no part.
bool TrackPreference::isResting(Date date) const { return restingUntil && date < *restingUntil; }

void TrackPreference::setAffinity(Date date, TrackAffinity newAffinity) {
    affinity = newAffinity;
    affinityUpdatedAt = date;
}

// A second rest restarts the period from its own date; it does not add to the time left.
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

TrackPreference Coding<TrackPreference>::decodeText(std::string_view text) {
    return decodeTextDirectly<TrackPreference>(text);
}

std::optional<TrackPreference> Coding<TrackPreference>::read(JsonCursor& cursor) {
    // A name's index here is its case number in the switch below, so the two must be reordered
    // together.
    static constexpr std::array<std::string_view, 5> keys{"track", "affinity", "affinityUpdatedAt", "restedAt",
                                                          "restingUntil"};
    std::optional<Track> track;
    std::optional<TrackAffinity> affinity;
    std::optional<Date> affinityUpdatedAt;
    std::optional<Date> restedAt;
    std::optional<Date> restingUntil;
    std::uint32_t seen = 0;
    const bool read = readMembers(cursor, keys, seen, [&](std::size_t key) {
        switch (key) {
        case 0: return readRequired(cursor, track);
        case 1: return readRequired(cursor, affinity);
        case 2: return readOptional(cursor, affinityUpdatedAt);
        case 3: return readOptional(cursor, restedAt);
        default: return readOptional(cursor, restingUntil);
        }
    });
    // track and affinity are dereferenced below, so an incomplete read has to return first.
    if (!read || !readAll(seen, 2)) return std::nullopt;
    return TrackPreference{std::move(*track), *affinity, affinityUpdatedAt, restedAt, restingUntil};
}

// The names must match those in decode and read, or stored preferences no longer load.
void Coding<TrackPreference>::encode(Writer& out, const TrackPreference& value) {
    ObjectScope object(out);
    put(out, "track", value.track);
    put(out, "affinity", value.affinity);
    putIfPresent(out, "affinityUpdatedAt", value.affinityUpdatedAt);
    putIfPresent(out, "restedAt", value.restedAt);
    putIfPresent(out, "restingUntil", value.restingUntil);
}

}  // namespace lorvane::json
