// Browse list derivation: category, filter and order.
#include "LorvaneCore/navigation/BrowseDerivation.h"

#include "CollationSort.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/AlbumTrackSequence.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace lorvane::BrowseDerivation {

namespace {

// Derives a browse list from its source by keeping what the category and filter text allow and
// then ordering the rest. Songs come back as positions into the source, resources as positions or
// copies, and local playlists as copies in source order. The matches overloads test the text
// fields of each element type, and ordering is left to AlbumTrackSequence or BrowseOrdering.
// Positions hold only as long as the source keeps its order.
bool fieldContains(const std::string& field, std::string_view filter) {
    return text::localizedStandardContains(field, filter);
}

template <class T>
std::vector<T> filtered(const std::vector<T>& source, std::string_view filter) {
    // Without a filter the source is copied whole, with no test per item.
    if (filter.empty()) return source;
    std::vector<T> kept;
    for (const T& item : source) {
        if (matches(item, filter)) kept.push_back(item);
    }
    return kept;
}

}  // namespace

// Each field is tested on its own, so a filter whose first word is only in the title and second
// only in the artist does not match.
bool matches(const Track& track, std::string_view filter) {
    return filter.empty() || fieldContains(track.title, filter) || fieldContains(track.artist, filter) ||
           fieldContains(track.album, filter);
}

bool matches(const MusicResource& resource, std::string_view filter) {
    return filter.empty() || fieldContains(resource.title, filter) || fieldContains(resource.subtitle, filter);
}

bool matches(const LocalPlaylist& playlist, std::string_view filter) {
    return filter.empty() || fieldContains(playlist.name, filter);
}

bool categoryKeeps(BrowseCategory category, ResourceKind kind) {
    switch (category) {
        case BrowseCategory::all: return true;
        case BrowseCategory::playlists: return kind == ResourceKind::playlist;
        case BrowseCategory::artists: return kind == ResourceKind::artist;
        case BrowseCategory::albums: return kind == ResourceKind::album;
        // No resource kind counts as a song, so this category gives an empty resource list; songs
        // go through songPositions.
        case BrowseCategory::songs: return false;
        case BrowseCategory::stations: return kind == ResourceKind::station;
    }
    // Reached only by a value outside the listed cases, which then keeps nothing.
    return false;
}

std::vector<std::uint32_t> songPositions(const std::vector<Track>& source, std::string_view filter, BrowseSort sort,
                                         CollationKeyMemo& keys, const std::vector<Track>* album) {
    std::vector<std::uint32_t> kept;
    // Without a filter each song is kept, so the final size is known; with one, the list grows as
    // matches turn up.
    if (filter.empty()) kept.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        // An index that does not fit 32 bits throws instead of wrapping to a wrong song.
        if (matches(source[i], filter)) kept.push_back(CollationSort::checkedPosition(i));
    }
    // A non-null album asks for disc grouping and decides whether there are several discs, even
    // when source holds only part of it. Null sorts the songs as one flat list.
    if (album != nullptr) return AlbumTrackSequence::orderedPositions(source, std::move(kept), sort, *album, keys);
    return BrowseOrdering::sortedTrackPositions(source, std::move(kept), sort, keys);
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

std::vector<std::uint32_t> resourcePositions(const std::vector<MusicResource>& source, BrowseCategory category,
                                             std::string_view filter, BrowseSort sort) {
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const MusicResource& resource = source[i];
        if (categoryKeeps(category, resource.id.kind) && matches(resource, filter)) {
            kept.push_back(CollationSort::checkedPosition(i));
        }
    }
    // The original order needs no case of its own, since sortedResourcePositions then returns the
    // positions unchanged.
    return BrowseOrdering::sortedResourcePositions(source, std::move(kept), sort);
}

std::vector<LocalPlaylist> localPlaylists(const std::vector<LocalPlaylist>& source, std::string_view filter) {
    return filtered(source, filter);
}

}  // namespace lorvane::BrowseDerivation
