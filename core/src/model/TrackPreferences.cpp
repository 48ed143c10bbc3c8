// Preference list operations over a freshly built index.
#include "LorvaneCore/model/TrackPreferences.h"

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane::TrackPreferences {

// Looks up, stores and merges track preferences through a TrackPreferenceIndex built anew for each
// call. For a lookup or a store, index first copies the list and fills in the given track's ISRC
// and catalog ID on entries with the same id that lack them, so the index sees the fuller
// identity. The caller's list is left as it was.
TrackPreferenceIndex index(const Track& track, const std::vector<TrackPreference>& preferences) {
    std::vector<TrackPreference> completed = preferences;
    for (TrackPreference& stored : completed) {
        if (stored.track.id != track.id) continue;
        // A stored ISRC that does not normalise counts as missing and is overwritten.
        if (!TrackIdentity::normalizedISRC(stored.track.isrc)) {
            stored.track.isrc = TrackIdentity::normalizedISRC(track.isrc);
        }
        if (!stored.track.catalogID) stored.track.catalogID = TrackIdentity::catalogSongID(track);
    }
    return TrackPreferenceIndex(std::move(completed));
}

std::optional<TrackPreference> preference(const Track& track, const std::vector<TrackPreference>& preferences) {
    return index(track, preferences).preference(track);
}

std::vector<TrackPreference> storing(const TrackPreference& preference, const Track& track,
                                     const std::vector<TrackPreference>& preferences) {
    TrackPreferenceIndex built = index(track, preferences);
    // The group has to be read before the index gives up its list on the next line; it then serves
    // as the subscript of the entry to replace.
    const auto group = built.groupOf(track);
    std::vector<TrackPreference> result = std::move(built).takePreferences().toVector();
    if (group) {
        result[*group] = preference;
    } else {
        result.push_back(preference);
    }
    return result;
}

std::vector<TrackPreference> merged(const std::vector<TrackPreference>& preferences) {
    return TrackPreferenceIndex(preferences).preferences().toVector();
}

}  // namespace lorvane::TrackPreferences
