// Disc sections of an album and the album order of its songs by track number.
#include "LorvaneCore/navigation/AlbumTrackSequence.h"

#include <algorithm>
#include <map>

#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace lorvane::AlbumTrackSequence {

namespace {

std::optional<std::int64_t> discKey(const Track& track) {
    if (track.discNumber && *track.discNumber > 0) return track.discNumber;
    return std::nullopt;
}

// Numbered songs by number, then the rest; equal numbers and unnumbered songs keep their order.
std::vector<Track> inAlbumOrder(const std::vector<Track>& tracks) {
    std::vector<Track> result = tracks;
    const auto hasNumber = [](const Track& t) { return t.trackNumber && *t.trackNumber > 0; };
    std::stable_sort(result.begin(), result.end(), [&](const Track& a, const Track& b) {
        if (hasNumber(a) && hasNumber(b)) return *a.trackNumber < *b.trackNumber;
        return hasNumber(a) && !hasNumber(b);
    });
    return result;
}

}  // namespace

bool hasSeveralDiscs(const std::vector<Track>& tracks) {
    return std::any_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.discNumber && *t.discNumber >= 2; });
}

std::vector<AlbumDiscSection> sections(const std::vector<Track>& shown, const std::vector<Track>& albumTracks) {
    if (shown.empty()) return {};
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

std::vector<Track> ordered(const std::vector<Track>& shown, BrowseSort sort, const std::vector<Track>& albumTracks) {
    std::vector<Track> result;
    result.reserve(shown.size());
    for (const AlbumDiscSection& section : sections(shown, albumTracks)) {
        const std::vector<Track> songs = sort == BrowseSort::original ? inAlbumOrder(section.tracks)
                                                                      : BrowseOrdering::sortedTracks(section.tracks, sort);
        result.insert(result.end(), songs.begin(), songs.end());
    }
    return result;
}

}  // namespace lorvane::AlbumTrackSequence
