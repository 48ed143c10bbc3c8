// Completing tracks from the sources of their ids: the sources' lookup, the fold of an id given
// more than once, and what a track takes from its source.
#include "LorvaneCore/model/TrackEnrichment.h"

namespace lorvane {

namespace {

template <class T>
std::optional<T> firstPresent(std::optional<T> first, std::optional<T> second) {
    return first ? std::move(first) : std::move(second);
}

// The first source of an id stays; a later one only fills its ISRC and catalog identifier.
void foldSource(Track& stored, const Track& later) {
    stored.isrc = firstPresent(TrackIdentity::normalizedISRC(stored.isrc), TrackIdentity::normalizedISRC(later.isrc));
    stored.catalogID = firstPresent(TrackIdentity::catalogSongID(stored), TrackIdentity::catalogSongID(later));
}

Track completedFrom(Track track, const Track& source, TrackIdentity::Enrichment enrichment) {
    track.isrc = firstPresent(TrackIdentity::normalizedISRC(track.isrc), TrackIdentity::normalizedISRC(source.isrc));
    track.catalogID = firstPresent(TrackIdentity::catalogSongID(track), TrackIdentity::catalogSongID(source));
    if (enrichment == TrackIdentity::Enrichment::identityOnly) return track;
    if (!track.creditedArtists) track.creditedArtists = source.creditedArtists;
    if (!track.libraryArtistCreditsCheckedAt) track.libraryArtistCreditsCheckedAt = source.libraryArtistCreditsCheckedAt;
    return track;
}

}  // namespace

TrackEnrichment::TrackEnrichment(const std::vector<Track>& sources, TrackIdentity::Enrichment enrichment)
    : enrichment_(enrichment) {
    firstSources_.reserve(sources.size());
    for (const auto& source : sources) {
        const auto [first, inserted] = firstSources_.tryEmplace(IdentityKey::of(source.id), &source);
        if (inserted) continue;
        const auto stored = folded_.try_emplace(source.id, **first).first;
        foldSource(stored->second, source);
    }
}

Track TrackEnrichment::completed(Track track) const {
    if (const auto fold = folded_.find(track.id); fold != folded_.end()) {
        return completedFrom(std::move(track), fold->second, enrichment_);
    }
    if (const Track* const* first = firstSources_.find(IdentityKey::of(track.id))) {
        return completedFrom(std::move(track), **first, enrichment_);
    }
    return track;
}

}  // namespace lorvane
