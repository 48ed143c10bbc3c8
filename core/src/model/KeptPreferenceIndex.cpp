// Building, keeping and handing in the index of one preferences list.
#include "LorvaneCore/model/KeptPreferenceIndex.h"

namespace lorvane {

std::shared_ptr<const TrackPreferenceIndex> KeptPreferenceIndex::build(const List& preferences) {
    return std::make_shared<const TrackPreferenceIndex>(preferences);
}

const TrackPreferenceIndex& KeptPreferenceIndex::of(const List& preferences) {
    if (!holds(preferences)) adopt(preferences, build(preferences));
    return *index_;
}

bool KeptPreferenceIndex::follow(const List& preferences) {
    if (!index_) return false;
    if (!holds(preferences)) {
        if (!(list_ == preferences)) return false;
        list_ = preferences;
    }
    return true;
}

void KeptPreferenceIndex::adopt(const List& preferences, std::shared_ptr<const TrackPreferenceIndex> index) {
    list_ = preferences;
    index_ = std::move(index);
}

}  // namespace lorvane
