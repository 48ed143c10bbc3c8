// Sorting by collation keys computed once per element, so a large list costs one key per
// element and integer comparisons of the keys' leading bytes, never a collator call per
// comparison; the songs themselves are only moved by position.
#include "LorvaneCore/navigation/BrowseOrdering.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>

#include "CollationSort.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane::BrowseOrdering {

namespace {

// A song without a length sorts as the largest finite length. A length that is not a number
// counts as none, since it would break the ordering the sort relies on.
double durationKey(const Track& track) {
    if (!track.duration || std::isnan(*track.duration)) return std::numeric_limits<double>::max();
    return *track.duration;
}

// `keyOf(position)` gives the collation key; `numberOf(position)`, when given, the number that
// counts before it.
template <class KeyOf, class NumberOf = std::nullptr_t>
std::vector<std::uint32_t> sortedBy(const std::vector<std::uint32_t>& positions, KeyOf keyOf,
                                    NumberOf numberOf = nullptr) {
    std::vector<CollationSort::Row> rows(positions.size());
    std::vector<std::string_view> keys(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        keys[i] = keyOf(positions[i]);
        const std::uint32_t row = CollationSort::checkedPosition(i);
        if constexpr (std::is_null_pointer_v<NumberOf>) {
            rows[i] = CollationSort::keyRow(keys[i], row);
        } else {
            rows[i] = CollationSort::numberRow(numberOf(positions[i]), keys[i], row);
        }
    }
    CollationSort::sort(rows, keys);
    std::vector<std::uint32_t> result(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) result[i] = positions[rows[i].position];
    return result;
}

std::vector<std::uint32_t> everyPosition(std::size_t count) {
    std::vector<std::uint32_t> positions(count);
    if (count > 0) CollationSort::checkedPosition(count - 1);
    std::iota(positions.begin(), positions.end(), std::uint32_t(0));
    return positions;
}

template <class T>
std::vector<T> atPositions(const std::vector<T>& elements, const std::vector<std::uint32_t>& positions) {
    std::vector<T> result;
    result.reserve(positions.size());
    for (const std::uint32_t position : positions) result.push_back(elements[position]);
    return result;
}

}  // namespace

std::vector<std::uint32_t> sortedTrackPositions(const std::vector<Track>& tracks, std::vector<std::uint32_t> positions,
                                                BrowseSort sort, CollationKeyMemo& keys) {
    keys.trim();
    switch (sort) {
        case BrowseSort::original: return positions;
        case BrowseSort::title:
            return sortedBy(positions, [&](std::uint32_t p) { return keys.key(tracks[p].title, p); });
        case BrowseSort::artist:
            return sortedBy(positions, [&](std::uint32_t p) { return keys.key(tracks[p].artist, p); });
        case BrowseSort::duration:
            return sortedBy(
                positions, [&](std::uint32_t p) { return keys.key(tracks[p].title, p); },
                [&](std::uint32_t p) { return durationKey(tracks[p]); });
    }
    return positions;
}

std::vector<Track> sortedTracks(const std::vector<Track>& tracks, BrowseSort sort) {
    if (sort == BrowseSort::original) return tracks;
    CollationKeyMemo keys;
    return atPositions(tracks, sortedTrackPositions(tracks, everyPosition(tracks.size()), sort, keys));
}

std::vector<MusicResource> sortedResources(const std::vector<MusicResource>& resources, BrowseSort sort) {
    if (sort == BrowseSort::original) return resources;
    return atPositions(resources, sortedResourcePositions(resources, everyPosition(resources.size()), sort));
}

std::vector<std::uint32_t> sortedResourcePositions(const std::vector<MusicResource>& resources,
                                                   std::vector<std::uint32_t> positions, BrowseSort sort) {
    if (sort == BrowseSort::original) return positions;
    // One key per kept resource, indexed like `positions`.
    std::vector<std::string> keys;
    keys.reserve(positions.size());
    std::vector<std::uint32_t> slots(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const MusicResource& resource = resources[positions[i]];
        keys.push_back(text::collationKey(sort == BrowseSort::artist ? resource.subtitle : resource.title));
        slots[i] = std::uint32_t(i);
    }
    const auto order = sortedBy(slots, [&](std::uint32_t slot) { return std::string_view(keys[slot]); });
    std::vector<std::uint32_t> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = positions[order[i]];
    return sorted;
}

}  // namespace lorvane::BrowseOrdering
