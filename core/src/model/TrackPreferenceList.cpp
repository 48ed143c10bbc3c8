// Storing one preference into the kept list and index, or through a whole pass where the kept
// ones do not describe the list given.
#include "LorvaneCore/model/TrackPreferenceList.h"

#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreferences.h"

namespace lorvane {

bool TrackPreferenceList::completesStoredCopy(const Track& track) const {
    const TrackPreference* stored = index_->byID(track.id);
    if (stored == nullptr) return false;
    return (!stored->track.isrc && TrackIdentity::normalizedISRC(track.isrc)) ||
           (!stored->track.catalogID && TrackIdentity::catalogSongID(track));
}

void TrackPreferenceList::adopt(const List& current) {
    index_.emplace(current);
    list_ = current;
}

TrackPreferenceList::List TrackPreferenceList::storing(const TrackPreference& preference, const Track& track,
                                                       const List& current) {
    const bool kept = index_ && list_.sharesItemsWith(current) && index_->readsAsBuiltFrom();
    if (kept && !completesStoredCopy(track)) {
        // One entry per recording as stored: the group of a track is the position of its entry.
        List next = current;
        const auto group = index_->groupOf(track);
        if (group) {
            next.set(*group, preference);
        } else {
            next.push_back(preference);
        }
        const TrackPreferenceIndex::Lists lists{&current, &next};
        const bool inPlace = group ? index_->replacing(*group, preference, lists) : index_->appending(preference, lists);
        if (!inPlace) index_.emplace(next);
        list_ = next;
        return next;
    }
    List next = TrackPreferences::storing(preference, track, current.toVector());
    index_.emplace(next);
    list_ = next;
    return next;
}

}  // namespace lorvane
