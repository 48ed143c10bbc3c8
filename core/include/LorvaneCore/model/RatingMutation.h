// One pending rating write to Apple Music (a like, a dislike, or taking one back), the test that
// a song identifier is safe to send, and the consent rule that decides whether a change is sent.
#pragma once

#include <optional>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/TrackAffinity.h"

namespace lorvane {

struct RatingMutation {
    UUID id;
    ResourceID songID;
    // The rating to write; neutral removes the song's rating.
    TrackAffinity affinity = TrackAffinity::neutral;
    // The rating switch the change falls under: the new affinity, or the previous one when a
    // like or dislike is taken back.
    TrackAffinity consentAffinity = TrackAffinity::neutral;
    Date createdAt;

    static constexpr std::size_t maximumSongIDLength = 256;

    // Whether `songID` names a song and its raw value can go into a request path as it is:
    // 1 to 256 characters, not "." or "..", only letters, marks, digits, ".", "-" and "_".
    static bool isValidSongID(const ResourceID& songID);

    // The write for a change from `previous` to `next` at `date`, with a new random id; none when
    // nothing changes, the song identifier is unsafe or the user has not allowed sending it.
    static std::optional<RatingMutation> make(const ResourceID& songID, TrackAffinity previous, TrackAffinity next,
                                              const AppSettings& settings, Date date);

    bool operator==(const RatingMutation&) const = default;
};

template <>
struct json::Coding<RatingMutation> {
    static RatingMutation decode(const json::Json& value);
    static void encode(json::Json& out, const RatingMutation& value);
};

}  // namespace lorvane
