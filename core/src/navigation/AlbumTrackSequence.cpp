// Disc sections of an album and the album order of its songs by track number.
#include "LorvaneCore/navigation/AlbumTrackSequence.h"

#include <algorithm>
#include <map>

#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace lorvane::AlbumTrackSequence {

namespace {

// Splits the songs of an album into discs and orders them. sections returns the songs grouped by
// disc, while orderedPositions groups positions with discGroups, sorts inside each group and joins
// the groups; ordered wraps it for callers that want songs. Both routes rely on discKey and
// hasSeveralDiscs, so they agree on where discs begin. A disc number that is missing, zero or
// negative counts as no disc.
std::optional<std::int64_t> discKey(const Track& track) {
    if (track.discNumber && *track.discNumber > 0) return track.discNumber;
    return std::nullopt;
}

// Numbered songs by number, then the rest; equal numbers and unnumbered songs keep their order.
void putInAlbumOrder(const std::vector<Track>& tracks, std::vector<std::uint32_t>& positions) {
    // Zero and negative numbers count as missing, so songs numbered 3, 0, 1 come out as 1, 3, 0.
    const auto hasNumber = [](const Track& t) { return t.trackNumber && *t.trackNumber > 0; };
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t p, std::uint32_t q) {
        const Track& a = tracks[p];
        const Track& b = tracks[q];
        if (hasNumber(a) && hasNumber(b)) return *a.trackNumber < *b.trackNumber;
        // Two unnumbered songs compare as equal both ways, which the sort needs for a valid
        // ordering.
        return hasNumber(a) && !hasNumber(b);
    });
}

// The positions of each disc in ascending disc order, songs without a disc last; one group
// for an album of one disc.
std::vector<std::vector<std::uint32_t>> discGroups(const std::vector<Track>& tracks, std::vector<std::uint32_t> shown,
                                                   const std::vector<Track>& albumTracks) {
    if (shown.empty()) return {};
    if (!hasSeveralDiscs(albumTracks)) return {std::move(shown)};
    // The map iterates by ascending key: songs on discs 2, none, 1 give the groups 1, 2, none.
    std::map<std::int64_t, std::vector<std::uint32_t>> byDisc;
    std::vector<std::uint32_t> withoutDisc;
    for (const std::uint32_t position : shown) {
        if (const auto disc = discKey(tracks[position])) {
            byDisc[*disc].push_back(position);
        } else {
            withoutDisc.push_back(position);
        }
    }
    std::vector<std::vector<std::uint32_t>> groups;
    for (auto& [disc, positions] : byDisc) groups.push_back(std::move(positions));
    if (!withoutDisc.empty()) groups.push_back(std::move(withoutDisc));
    return groups;
}

}  // namespace

// One number of 2 or more is enough, so an album with songs on disc 2 alone counts, while disc 1
// mixed with songs lacking a disc does not.
bool hasSeveralDiscs(const std::vector<Track>& tracks) {
    return std::any_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.discNumber && *t.discNumber >= 2; });
}

std::vector<AlbumDiscSection> sections(const std::vector<Track>& shown, const std::vector<Track>& albumTracks) {
    if (shown.empty()) return {};
    // Judged by the whole album, not by the shown songs: when a filter leaves only songs of disc
    // 2, their section still carries the number 2.
    if (!hasSeveralDiscs(albumTracks)) return {AlbumDiscSection{std::nullopt, shown}};

    std::map<std::int64_t, std::vector<Track>> byDisc;
    std::vector<Track> withoutDisc;
    for (const Track& track : shown) {
        if (const auto disc = discKey(track)) {
            byDisc[*disc].push_back(track);
        } else {
            withoutDisc.push_back(track);
        }
    }
    std::vector<AlbumDiscSection> result;
    for (auto& [disc, tracks] : byDisc) result.push_back({disc, std::move(tracks)});
    if (!withoutDisc.empty()) result.push_back({std::nullopt, std::move(withoutDisc)});
    return result;
}

std::vector<std::uint32_t> orderedPositions(const std::vector<Track>& tracks, std::vector<std::uint32_t> shown,
                                            BrowseSort sort, const std::vector<Track>& albumTracks,
                                            CollationKeyMemo& keys) {
    std::vector<std::uint32_t> result;
    result.reserve(shown.size());
    for (std::vector<std::uint32_t>& group : discGroups(tracks, std::move(shown), albumTracks)) {
        // Original order means track numbers here, whereas BrowseOrdering would hand the positions
        // back untouched, so this case must not reach it.
        if (sort == BrowseSort::original) {
            putInAlbumOrder(tracks, group);
        } else {
            // Sorting group by group keeps the discs apart: a title sort runs within disc 1, then
            // within disc 2.
            group = BrowseOrdering::sortedTrackPositions(tracks, std::move(group), sort, keys);
        }
        result.insert(result.end(), group.begin(), group.end());
    }
    return result;
}

std::vector<Track> ordered(const std::vector<Track>& shown, BrowseSort sort, const std::vector<Track>& albumTracks) {
    std::vector<std::uint32_t> every(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) every[i] = static_cast<std::uint32_t>(i);
    // These keys last for this call only; a caller that sorts repeatedly can reuse a memo through
    // orderedPositions.
    CollationKeyMemo keys;
    std::vector<Track> result;
    result.reserve(shown.size());
    for (const std::uint32_t position : orderedPositions(shown, std::move(every), sort, albumTracks, keys)) {
        result.push_back(shown[position]);
    }
    return result;
}

}  // namespace lorvane::AlbumTrackSequence
