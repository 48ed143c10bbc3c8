// One song's standing with the user: like, dislike or neither, and a rest that keeps it out of
// automatic playback for 90 days.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackAffinity.h"

namespace lorvane {

struct TrackPreference {
    // How long a rest lasts: 90 days.
    static constexpr double restDuration = 7'776'000;

    Track track;
    TrackAffinity affinity = TrackAffinity::neutral;
    std::optional<Date> affinityUpdatedAt;
    std::optional<Date> restedAt;
    // While the current time is earlier than this, the song is resting.
    std::optional<Date> restingUntil;

    // Several preferences may name one recording (its library and catalog copies); this is the
    // id of the copy the user acted on.
    const ResourceID& id() const { return track.id; }

    // Whether automatic playback may choose the song at `date`: not while disliked or resting.
    bool isAvailable(Date date) const;
    bool isResting(Date date) const;

    // Stamps the date also when the affinity does not change.
    void setAffinity(Date date, TrackAffinity newAffinity);
    void setLiked(Date date) { setAffinity(date, TrackAffinity::liked); }
    void setDisliked(Date date) { setAffinity(date, TrackAffinity::disliked); }
    void setNeutral(Date date) { setAffinity(date, TrackAffinity::neutral); }

    // Starts a rest of restDuration at `date`; the affinity stays.
    void rest(Date date);
    void endRest();

    bool operator==(const TrackPreference&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::TrackPreference> {
    std::size_t operator()(const lorvane::TrackPreference& preference) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::TrackPreference> {
    static TrackPreference decode(const Json& value);
    // As Track's: one row per preference in the local store, read without a tree when it can be.
    static TrackPreference decodeText(std::string_view text);
    static std::optional<TrackPreference> read(JsonCursor& cursor);
    static void encode(Writer& out, const TrackPreference& value);
};
