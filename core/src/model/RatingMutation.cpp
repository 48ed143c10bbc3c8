// The song identifier test, the consent rule of rating changes and the JSON form of a mutation.
#include "LorvaneCore/model/RatingMutation.h"

#include <algorithm>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Builds a pending rating change only when it passes three gates: a usable song identifier, a real
// change of affinity, and settings that allow syncing the affinity concerned. make runs
// isValidSongID first and gives nullopt at the first gate that fails, otherwise a mutation under a
// fresh random UUID. The JSON pair stores its five fields, and decode takes them back without
// running the gates again.
bool RatingMutation::isValidSongID(const ResourceID& songID) {
    if (songID.kind != ResourceKind::song) return false;
    const auto& raw = songID.rawValue;
    // The test below would pass all three: "." and ".." hold only allowed characters, and all_of
    // is true for an empty range.
    if (raw.empty() || raw == "." || raw == "..") return false;
    // Ill-formed UTF-8 reads as U+FFFD, which is no alphanumeric, so it fails here too.
    const auto scalars = text::codePoints(raw);
    const bool safe = std::all_of(scalars.begin(), scalars.end(), [](char32_t c) {
        return text::isAlphanumeric(c) || c == U'.' || c == U'-' || c == U'_';
    });
    return safe && text::graphemeCount(raw) <= maximumSongIDLength;
}

std::optional<RatingMutation> RatingMutation::make(const ResourceID& songID, TrackAffinity previous,
                                                   TrackAffinity next, const AppSettings& settings, Date date) {
    // Going to neutral, the affinity being removed decides; otherwise the new one does. It is
    // stored with the mutation so that RatingOutbox::permitted can ask the settings again later.
    const TrackAffinity consent = next != TrackAffinity::neutral ? next : previous;
    if (!isValidSongID(songID)) return std::nullopt;
    if (previous == next) return std::nullopt;
    if (!settings.allowsSync(consent)) return std::nullopt;
    return RatingMutation{UUID::random(), songID, next, consent, date};
}

void json::Coding<RatingMutation>::encode(json::Json& j, const RatingMutation& mutation) {
    j = json::Json::object();
    json::put(j, "id", mutation.id);
    json::put(j, "songID", mutation.songID);
    json::put(j, "affinity", mutation.affinity);
    json::put(j, "consentAffinity", mutation.consentAffinity);
    json::put(j, "createdAt", mutation.createdAt);
}

RatingMutation json::Coding<RatingMutation>::decode(const json::Json& j) {
    RatingMutation mutation{};
    mutation.id = json::required<UUID>(j, "id");
    mutation.songID = json::required<ResourceID>(j, "songID");
    mutation.affinity = json::required<TrackAffinity>(j, "affinity");
    mutation.consentAffinity = json::required<TrackAffinity>(j, "consentAffinity");
    mutation.createdAt = json::required<Date>(j, "createdAt");
    return mutation;
}

}  // namespace lorvane
