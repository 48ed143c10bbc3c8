// Identity, JSON form and hash of a discovery candidate.
#include "LorvaneCore/taste/DiscoveryCandidate.h"

#include <algorithm>
#include <vector>

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Names a candidate by its kind and id, converts it to and from JSON, and hashes it. The kind
// comes first in the identity, so an album and a playlist that share an id stay apart; discovery
// uses this text to exclude content, to find earlier showings and to drop duplicates. The known
// tracks are a set in memory but a sorted array in JSON.
std::string DiscoveryCandidate::identity() const {
    std::string text(rawValue(kind));
    text += ':';
    text += id;
    return text;
}

DiscoveryCandidate json::Coding<DiscoveryCandidate>::decode(const Json& value) {
    DiscoveryCandidate candidate;
    candidate.id = json::required<std::string>(value, "id");
    candidate.title = json::required<std::string>(value, "title");
    candidate.artist = json::required<DiscoveryArtist>(value, "artist");
    candidate.rootID = json::required<std::string>(value, "rootID");
    candidate.relatedTo = json::optional<std::string>(value, "relatedTo");
    candidate.kind = json::required<DiscoveryCandidate::Kind>(value, "kind");
    candidate.contentDate = json::optional<Date>(value, "contentDate");
    candidate.playable = json::required<bool>(value, "playable");
    // The array must be present even when there are no known tracks; an id listed twice ends up
    // once in the set.
    const auto tracks = json::required<std::vector<std::string>>(value, "knownTrackIDs");
    candidate.knownTrackIDs.insert(tracks.begin(), tracks.end());
    return candidate;
}

void json::Coding<DiscoveryCandidate>::encode(Json& out, const DiscoveryCandidate& value) {
    out = Json::object();
    json::put(out, "id", value.id);
    json::put(out, "title", value.title);
    json::put(out, "artist", value.artist);
    json::put(out, "rootID", value.rootID);
    json::putIfPresent(out, "relatedTo", value.relatedTo);
    json::put(out, "kind", value.kind);
    json::putIfPresent(out, "contentDate", value.contentDate);
    json::put(out, "playable", value.playable);
    std::vector<std::string> tracks(value.knownTrackIDs.begin(), value.knownTrackIDs.end());
    // The set has no fixed order, so without the sort equal candidates could be written as
    // different text.
    std::sort(tracks.begin(), tracks.end());
    json::put(out, "knownTrackIDs", tracks);
}

}  // namespace lorvane

std::size_t std::hash<lorvane::DiscoveryCandidate>::operator()(
    const lorvane::DiscoveryCandidate& candidate) const noexcept {
    // A sum does not depend on the order in which the set keeps its members.
    std::size_t tracks = 0;
    // The sum may wrap around, which is well defined for an unsigned type and still gives equal
    // sets equal results.
    for (const auto& track : candidate.knownTrackIDs) tracks += std::hash<std::string>{}(track);
    return lorvane::Hasher()
        .combine(candidate.id)
        .combine(candidate.title)
        .combine(candidate.artist)
        .combine(candidate.rootID)
        .combine(candidate.relatedTo)
        .combine(candidate.kind)
        .combine(candidate.contentDate)
        .combine(candidate.playable)
        .combine(tracks)
        .finalize();
}
