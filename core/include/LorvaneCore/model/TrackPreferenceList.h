// The user's preference list kept with its index from one change to the next, so storing one
// preference costs its keys and one chunk of the list instead of a pass over every preference.
#pragma once

#include <optional>

#include "LorvaneCore/foundation/SharedChunkList.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"

namespace lorvane {

class TrackPreferenceList {
public:
    using List = SharedChunkList<TrackPreference>;

    // The list TrackPreferences::storing answers for the same arguments. In place when `current`
    // is the list this object last answered and that list holds one entry per recording as
    // stored; otherwise through a whole pass, whose index is then kept for the next change.
    List storing(const TrackPreference& preference, const Track& track, const List& current);

    // Keeps `current` with its index, as a whole pass over it would leave them: the next store into
    // it is made in place. For building the index off the thread that stores. A list not in merged
    // form, which its first change rewrites whole, is kept with that form and its index too, so
    // that change costs one entry as well.
    void adopt(const List& current);
    // The merged form adopt kept for the list held, which the next store answers the change of;
    // null when there is none.
    const List* mergedForm() const { return merged_ ? &merged_->list : nullptr; }
    // Whether the last store answered the change of the kept merged form: the list it answered
    // differs from the one given in every entry not yet in merged form.
    bool storedIntoMergedForm() const { return storedIntoMergedForm_; }
    // Whether the kept list is `list` itself.
    bool holds(const List& list) const { return index_ && list_.sharesItemsWith(list); }

    // The index of the list last answered, when one is kept.
    const std::optional<TrackPreferenceIndex>& index() const { return index_; }

private:
    // Whether storing for `track` would first complete the stored copy of its id from it, which
    // may join it to other entries.
    bool completesStoredCopy(const Track& track) const;

    struct Merged {
        List list;
        TrackPreferenceIndex index;
    };

    List list_;
    std::optional<TrackPreferenceIndex> index_;
    std::optional<Merged> merged_;
    bool storedIntoMergedForm_ = false;
};

}  // namespace lorvane
