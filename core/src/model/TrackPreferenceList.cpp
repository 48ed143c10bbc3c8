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
    merged_.reset();
    // One entry per recording, some not in merged form: a whole pass answers the merged form with
    // the change, which is then a change of one entry of that form. With entries to merge, the
    // whole pass stays.
    if (!index_->readsAsBuiltFrom() && index_->preferences().size() == current.size()) {
        TrackPreferenceIndex mergedIndex(index_->preferences());
        if (mergedIndex.readsAsBuiltFrom()) merged_.emplace(Merged{index_->preferences(), std::move(mergedIndex)});
    }
}

TrackPreferenceList::List TrackPreferenceList::storing(const TrackPreference& preference, const Track& track,
                                                       const List& current) {
    // The whole pass completes the stored copy of the track's id from it before merging; where that
    // changes nothing the merged form keeps, the merged form stands for the list given.
    storedIntoMergedForm_ = merged_ && index_ && list_.sharesItemsWith(current) && !index_->readsAsBuiltFrom() &&
                            !completesStoredCopy(track);
    if (storedIntoMergedForm_) {
        index_ = std::move(merged_->index);
        list_ = std::move(merged_->list);
    }
    merged_.reset();
    const List given = storedIntoMergedForm_ ? list_ : current;
    const bool kept = index_ && list_.sharesItemsWith(given) && index_->readsAsBuiltFrom();
    if (kept && !completesStoredCopy(track)) {
        // One entry per recording as stored: the group of a track is the position of its entry.
        List next = given;
        const auto group = index_->groupOf(track);
        if (group) {
            next.set(*group, preference);
        } else {
            next.push_back(preference);
        }
        const TrackPreferenceIndex::Lists lists{&given, &next};
        const bool inPlace = group ? index_->replacing(*group, preference, lists) : index_->appending(preference, lists);
        if (!inPlace) index_.emplace(next);
        list_ = next;
        return next;
    }
    List next = TrackPreferences::storing(preference, track, given.toVector());
    index_.emplace(next);
    list_ = next;
    return next;
}

}  // namespace lorvane
