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

namespace {

// How `to` differs from `from`: at most one position changed, or one item added at the end and
// none changed; nothing when they differ otherwise.
struct Difference {
    std::optional<std::size_t> changed;
    bool added = false;
};

std::optional<Difference> oneChange(const KeptPreferenceIndex::List& from, const KeptPreferenceIndex::List& to) {
    using List = KeptPreferenceIndex::List;
    const std::size_t size = from.size();
    if (to.size() != size && to.size() != size + 1) return std::nullopt;
    // The one position that differs: chunks both lists share are equal without reading them, and
    // a change copied only the chunk it touched.
    Difference difference;
    for (std::size_t chunk = 0; chunk * List::chunkSize < size; ++chunk) {
        if (from.sharesChunkWith(to, chunk)) continue;
        const std::size_t end = std::min(size, (chunk + 1) * List::chunkSize);
        for (std::size_t position = chunk * List::chunkSize; position < end; ++position) {
            if (from[position] == to[position]) continue;
            if (difference.changed) return std::nullopt;
            difference.changed = position;
        }
    }
    difference.added = to.size() == size + 1;
    if (difference.added && difference.changed) return std::nullopt;
    return difference;
}

}  // namespace

bool KeptPreferenceIndex::followChange(const List& preferences) {
    if (!index_) return false;
    std::optional<Difference> difference = oneChange(list_, preferences);
    // A kept list with entries not in merged form, one per recording, is what the index reads in
    // merged form; its first change, which a whole pass stores into that form, is one change of
    // the form the index holds.
    const List& merged = index_->preferences();
    const bool fromMerged = !difference && !index_->readsAsBuiltFrom() && merged.size() == list_.size();
    if (fromMerged) difference = oneChange(merged, preferences);
    if (!difference) return false;
    const List& from = fromMerged ? merged : list_;
    if (!difference->added && !difference->changed) {
        list_ = preferences;
        return true;
    }
    // Copied once when another holds it or it was handed in unchangeable; a refused change leaves
    // the copy as the kept index, which still reads as the kept list.
    const List before = from;
    if (changeable_ == nullptr || index_.use_count() > 1) {
        auto copy = std::make_shared<TrackPreferenceIndex>(*index_);
        changeable_ = copy.get();
        index_ = std::move(copy);
    }
    const TrackPreferenceIndex::Lists lists{&before, &preferences};
    const bool followed = difference->added ? changeable_->appending(preferences[before.size()], lists)
                                            : changeable_->replacing(*difference->changed, preferences[*difference->changed], lists);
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
