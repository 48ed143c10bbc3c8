// Browse list derivation: category, filter and order.
#include "LorvaneCore/navigation/BrowseDerivation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/AlbumTrackSequence.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace lorvane::BrowseDerivation {

namespace {

bool contains(const std::string& field, std::string_view filter) {
    return text::localizedStandardContains(field, filter);
}

template <class T>
std::vector<T> filtered(const std::vector<T>& source, std::string_view filter) {
    if (filter.empty()) return source;
    std::vector<T> kept;
    for (const T& item : source) {
        if (matches(item, filter)) kept.push_back(item);
    }
    return kept;
}

}  // namespace

bool matches(const Track& track, std::string_view filter) {
    return filter.empty() || contains(track.title, filter) || contains(track.artist, filter) ||
           contains(track.album, filter);
}

bool matches(const MusicResource& resource, std::string_view filter) {
    return filter.empty() || contains(resource.title, filter) || contains(resource.subtitle, filter);
}

bool matches(const LocalPlaylist& playlist, std::string_view filter) {
    return filter.empty() || contains(playlist.name, filter);
}

bool categoryKeeps(BrowseCategory category, ResourceKind kind) {
    switch (category) {
        case BrowseCategory::all: return true;
        case BrowseCategory::playlists: return kind == ResourceKind::playlist;
        case BrowseCategory::artists: return kind == ResourceKind::artist;
        case BrowseCategory::albums: return kind == ResourceKind::album;
        case BrowseCategory::songs: return false;
        case BrowseCategory::stations: return kind == ResourceKind::station;
    }
    return false;
}

namespace {

// As BrowseOrdering: a song without a usable length counts as the longest.
double durationKey(const Track& track) {
    if (!track.duration || std::isnan(*track.duration)) return std::numeric_limits<double>::max();
    return *track.duration;
}

// Views into the memo's keys: comparing them reads the key bytes without a detour.
struct SongKey {
    double number = 0;
    std::string_view text;
    std::size_t position = 0;

    bool operator<(const SongKey& other) const {
        if (number != other.number) return number < other.number;
        if (const int order = text.compare(other.text); order != 0) return order < 0;
        return position < other.position;
    }
};

}  // namespace

std::vector<Track> songs(const std::vector<Track>& source, std::string_view filter, BrowseSort sort,
                         CollationKeyMemo& keys, const std::vector<Track>* album) {
    if (album != nullptr) return AlbumTrackSequence::ordered(filtered(source, filter), sort, *album);
    keys.trim();
    std::vector<SongKey> order;
    order.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Track& track = source[i];
        if (!matches(track, filter)) continue;
        switch (sort) {
            case BrowseSort::original: order.push_back({0, {}, i}); break;
            case BrowseSort::title: order.push_back({0, keys.key(track.title), i}); break;
            case BrowseSort::artist: order.push_back({0, keys.key(track.artist), i}); break;
            case BrowseSort::duration: order.push_back({durationKey(track), keys.key(track.title), i}); break;
        }
    }
    if (sort != BrowseSort::original) std::sort(order.begin(), order.end());
    std::vector<Track> result;
    result.reserve(order.size());
    for (const SongKey& key : order) result.push_back(source[key.position]);
    return result;
}

std::vector<MusicResource> resources(const std::vector<MusicResource>& source, BrowseCategory category,
                                     std::string_view filter, BrowseSort sort) {
    std::vector<MusicResource> kept;
    for (const MusicResource& resource : source) {
        if (categoryKeeps(category, resource.id.kind) && matches(resource, filter)) kept.push_back(resource);
    }
    if (sort == BrowseSort::original) return kept;
    return BrowseOrdering::sortedResources(kept, sort);
}

std::vector<LocalPlaylist> localPlaylists(const std::vector<LocalPlaylist>& source, std::string_view filter) {
    return filtered(source, filter);
}

}  // namespace lorvane::BrowseDerivation
