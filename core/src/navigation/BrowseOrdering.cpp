// Sorting by collation keys computed once per element, so a large list costs one key per
// element and plain byte comparisons, never a collator call per comparison.
#include "LorvaneCore/navigation/BrowseOrdering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::BrowseOrdering {

namespace {

// A song without a length sorts as the largest finite length. A length that is not a number
// counts as none, since it would break the ordering the sort relies on.
double durationKey(const Track& track) {
    if (!track.duration || std::isnan(*track.duration)) return std::numeric_limits<double>::max();
    return *track.duration;
}

struct SortKey {
    double number = 0;
    std::string text;
    std::size_t position = 0;

    // One three-way comparison of the texts, not an equality test followed by an ordering one.
    bool operator<(const SortKey& other) const {
        if (number != other.number) return number < other.number;
        if (const int order = text.compare(other.text); order != 0) return order < 0;
        return position < other.position;
    }
};

template <class T, class MakeKey>
std::vector<T> sortedByKeys(const std::vector<T>& elements, MakeKey makeKey) {
    std::vector<SortKey> keys;
    keys.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SortKey key = makeKey(elements[i]);
        key.position = i;
        keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<T> result;
    result.reserve(elements.size());
    for (const SortKey& key : keys) result.push_back(elements[key.position]);
    return result;
}

}  // namespace

std::vector<Track> sortedTracks(const std::vector<Track>& tracks, BrowseSort sort) {
    switch (sort) {
        case BrowseSort::original: return tracks;
        case BrowseSort::title:
            return sortedByKeys(tracks, [](const Track& t) { return SortKey{0, text::collationKey(t.title)}; });
        case BrowseSort::artist:
            return sortedByKeys(tracks, [](const Track& t) { return SortKey{0, text::collationKey(t.artist)}; });
        case BrowseSort::duration:
            return sortedByKeys(tracks,
                                [](const Track& t) { return SortKey{durationKey(t), text::collationKey(t.title)}; });
    }
    return tracks;
}

std::vector<MusicResource> sortedResources(const std::vector<MusicResource>& resources, BrowseSort sort) {
    switch (sort) {
        case BrowseSort::original: return resources;
        case BrowseSort::artist:
            return sortedByKeys(resources,
                                [](const MusicResource& r) { return SortKey{0, text::collationKey(r.subtitle)}; });
        case BrowseSort::title:
        case BrowseSort::duration:
            return sortedByKeys(resources,
                                [](const MusicResource& r) { return SortKey{0, text::collationKey(r.title)}; });
    }
    return resources;
}

}  // namespace lorvane::BrowseOrdering
