// Which preference of the user applies to a track, and whether an identifier and a track are
// the same recording, through everything known about each song: the library, the tracks kept
// with the preferences, and the identity facts the questioned tracks bring. A cache owned by
// one owner: every question, even a read, may update it.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

class RecordingLookup {
public:
    // The snapshot is shared and never changed while shared; its owner hands in a new one after
    // every change. Asking again with the same snapshot costs a few hash probes whatever the
    // size of the library; a new snapshot costs one comparison of its library and preferences,
    // and a rebuild only when they differ. A null snapshot counts as an empty one.
    using Snapshot = std::shared_ptr<const UserSnapshot>;

    std::optional<TrackPreference> preference(const Track& track, const Snapshot& snapshot);
    bool isSameRecording(const ResourceID& id, const Track& track, const Snapshot& snapshot);

    // The cache as it stands, for diagnostics and tests.
    const std::unordered_map<ResourceID, Track>& metadata() const { return metadata_; }
    const std::optional<TrackPreferenceIndex>& index() const { return index_; }

private:
    void refresh(const Snapshot& snapshot);
    void registerTrack(const Track& track);
    void rebuildIndex();
    Track resolved(const Track& track) const;
    const Track* stored(const ResourceID& id) const;

    // The snapshot whose library and preferences the cache was built from.
    Snapshot source_;
    // Best-known track for each track id and for each catalog song id.
    std::unordered_map<ResourceID, Track> metadata_;
    std::optional<TrackPreferenceIndex> index_;
    // The ids of the preferences' tracks: only entries under these ids feed the index.
    std::unordered_set<ResourceID> preferenceTrackIDs_;
};

}  // namespace lorvane
