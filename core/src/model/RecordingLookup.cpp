// The recording lookup's cache: built from a snapshot's preferences and library, extended by
// the identity facts of questioned tracks, and its index rebuilt only when that changes what
// the index would hold.
#include "LorvaneCore/model/RecordingLookup.h"

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

// A track completed from a stored copy of the same id: its own identity facts first, the
// stored copy's where it has none, and the credits it lacks.
Track completed(Track track, const Track& stored) {
    track.isrc = TrackIdentity::normalizedISRC(track.isrc);
    if (!track.isrc) track.isrc = TrackIdentity::normalizedISRC(stored.isrc);
    track.catalogID = TrackIdentity::catalogSongID(track);
    if (!track.catalogID) track.catalogID = TrackIdentity::catalogSongID(stored);
    if (!track.creditedArtists) track.creditedArtists = stored.creditedArtists;
    if (!track.libraryArtistCreditsCheckedAt) track.libraryArtistCreditsCheckedAt = stored.libraryArtistCreditsCheckedAt;
    return track;
}

const UserSnapshot& orEmpty(const RecordingLookup::Snapshot& snapshot) {
    static const UserSnapshot empty{};
    return snapshot ? *snapshot : empty;
}

}  // namespace

const Track* RecordingLookup::stored(const ResourceID& id) const {
    const auto found = metadata_.find(id);
    return found == metadata_.end() ? nullptr : &found->second;
}

Track RecordingLookup::resolved(const Track& track) const {
    const Track* known = stored(track.id);
    return known ? completed(track, *known) : track;
}

void RecordingLookup::refresh(const Snapshot& snapshot) {
    if (index_) {
        if (snapshot == source_) return;
        const UserSnapshot& before = orEmpty(source_);
        const UserSnapshot& now = orEmpty(snapshot);
        if (now.library == before.library && now.preferences == before.preferences) {
            source_ = snapshot;
            return;
        }
    }
    source_ = snapshot;
    const UserSnapshot& current = orEmpty(source_);
    metadata_.clear();
    metadata_.reserve(2 * (current.library.size() + current.preferences.size()));
    preferenceTrackIDs_.clear();
    for (const TrackPreference& preference : current.preferences) {
        preferenceTrackIDs_.insert(preference.track.id);
        registerTrack(preference.track);
    }
    // Later registrations win: the library's own identity facts take precedence over those of
    // the copies kept with the preferences, which fill what the library track lacks.
    for (const Track& track : current.library) registerTrack(track);
    rebuildIndex();
}

void RecordingLookup::registerTrack(const Track& track) {
    const Track* known = stored(track.id);
    Track entry = known ? completed(track, *known) : track;
    const auto catalogID = TrackIdentity::catalogSongID(entry);
    if (catalogID) {
        Track twin = entry;
        twin.id = *catalogID;
        if (const Track* knownTwin = stored(*catalogID)) twin = completed(std::move(twin), *knownTwin);
        metadata_.insert_or_assign(*catalogID, std::move(twin));
    }
    metadata_.insert_or_assign(track.id, std::move(entry));
}

void RecordingLookup::rebuildIndex() {
    std::vector<TrackPreference> completedPreferences = orEmpty(source_).preferences;
    for (TrackPreference& preference : completedPreferences) {
        if (const Track* known = stored(preference.track.id)) preference.track = completed(preference.track, *known);
    }
    index_.emplace(completedPreferences);
}

std::optional<TrackPreference> RecordingLookup::preference(const Track& track, const Snapshot& snapshot) {
    refresh(snapshot);
    const Track r = resolved(track);
    const Track* known = stored(track.id);
    const auto knownISRC = known ? TrackIdentity::normalizedISRC(known->isrc) : std::nullopt;
    const auto knownCatalogID = known ? TrackIdentity::catalogSongID(*known) : std::nullopt;
    const auto catalogID = TrackIdentity::catalogSongID(r);
    if (TrackIdentity::normalizedISRC(r.isrc) != knownISRC || catalogID != knownCatalogID) {
        registerTrack(r);
        // The index reads the entries under its preferences' track ids only, so it changes
        // only when the new facts landed under one of them.
        const bool touchesIndex = preferenceTrackIDs_.contains(r.id) ||
                                  (catalogID && preferenceTrackIDs_.contains(*catalogID));
        if (touchesIndex) rebuildIndex();
    }
    return index_ ? index_->preference(r) : std::nullopt;
}

bool RecordingLookup::isSameRecording(const ResourceID& id, const Track& track, const Snapshot& snapshot) {
    if (id == track.id) return true;
    refresh(snapshot);
    const Track* known = stored(id);
    const Track other = known ? *known : Track(Track::Parts{.id = id});
    return TrackIdentity::isSameRecording(resolved(other), resolved(track));
}

}  // namespace lorvane
