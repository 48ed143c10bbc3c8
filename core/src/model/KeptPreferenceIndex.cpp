// Building, keeping and handing in the index of one preferences list, and following one change of it.
#include "LorvaneCore/model/KeptPreferenceIndex.h"

#include <algorithm>
#include <optional>

namespace lorvane {

std::shared_ptr<TrackPreferenceIndex> KeptPreferenceIndex::build(const List& preferences) {
    return std::make_shared<TrackPreferenceIndex>(preferences);
}

const TrackPreferenceIndex& KeptPreferenceIndex::of(const List& preferences) {
    if (!holds(preferences) && !followChange(preferences)) adopt(preferences, build(preferences));
    return *index_;
}

bool KeptPreferenceIndex::follow(const List& preferences) {
    if (!index_) return false;
    return holds(preferences) || followChange(preferences);
}

bool KeptPreferenceIndex::followChange(const List& preferences) {
    if (!index_) return false;
    const std::size_t size = list_.size();
    if (preferences.size() != size && preferences.size() != size + 1) return false;
    // The one position that differs: chunks both lists share are equal without reading them, and
    // a change copied only the chunk it touched.
    std::optional<std::size_t> changed;
    for (std::size_t chunk = 0; chunk * List::chunkSize < size; ++chunk) {
        if (list_.sharesChunkWith(preferences, chunk)) continue;
        const std::size_t end = std::min(size, (chunk + 1) * List::chunkSize);
        for (std::size_t position = chunk * List::chunkSize; position < end; ++position) {
            if (list_[position] == preferences[position]) continue;
            if (changed) return false;
            changed = position;
        }
    }
    const bool added = preferences.size() == size + 1;
    if (added && changed) return false;
    if (!added && !changed) {
        list_ = preferences;
        return true;
    }
    // Copied once when another holds it or it was handed in unchangeable; a refused change leaves
    // the copy as the kept index, which still reads as the kept list.
    if (changeable_ == nullptr || index_.use_count() > 1) {
        auto copy = std::make_shared<TrackPreferenceIndex>(*index_);
        changeable_ = copy.get();
        index_ = std::move(copy);
    }
    const TrackPreferenceIndex::Lists lists{&list_, &preferences};
    const bool followed = added ? changeable_->appending(preferences[size], lists)
                                : changeable_->replacing(*changed, preferences[*changed], lists);
    if (!followed) return false;
    list_ = preferences;
    return true;
}

void KeptPreferenceIndex::adopt(const List& preferences, std::shared_ptr<const TrackPreferenceIndex> index) {
    list_ = preferences;
    index_ = std::move(index);
    changeable_ = nullptr;
}

void KeptPreferenceIndex::adopt(const List& preferences, std::shared_ptr<TrackPreferenceIndex> index) {
    list_ = preferences;
    changeable_ = index.get();
    index_ = std::move(index);
}

}  // namespace lorvane
