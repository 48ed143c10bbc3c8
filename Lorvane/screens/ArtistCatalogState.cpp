// The artist page's shelf table and each shelf's load.
#include "Lorvane/screens/ArtistCatalogState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Derives the artist page's shelves from three values of the open page: its sections, the kinds
// being read and the kinds whose read failed. of() walks the sections in order and asks titleOf()
// and loadOf() about each kind. Nothing is stored between calls, so equal inputs give equal
// shelves.
QString ArtistCatalogState::titleOf(ArtistCatalogSectionKind kind) {
    switch (kind) {
        case ArtistCatalogSectionKind::albums: return tr("Albums");
        case ArtistCatalogSectionKind::singles: return tr("Singles and EPs");
        case ArtistCatalogSectionKind::compilations: return tr("Compilations");
        case ArtistCatalogSectionKind::liveAlbums: return tr("Live albums");
        case ArtistCatalogSectionKind::appearsOn: return tr("Appears on");
        case ArtistCatalogSectionKind::playlists: return tr("Artist playlists");
        case ArtistCatalogSectionKind::featuredPlaylists: return tr("Featured playlists");
    }
    // Reached only by a value the switch does not list; a new kind without a case would get a
    // shelf with an empty title.
    return {};
}

PageLoad ArtistCatalogState::loadOf(ArtistCatalogSectionKind kind,
                                    const std::unordered_set<ArtistCatalogSectionKind>& loading,
                                    const std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason>& failures) {
    // Loading is tested before failure, so a kind found in both sets reads as loading during a
    // retry.
    if (loading.contains(kind)) return PageLoad::loadingMore();
    if (auto failure = failures.find(kind); failure != failures.end()) return PageLoad::moreFailed(failure->second);
    return PageLoad::ready();
}

ArtistCatalogState ArtistCatalogState::of(
    const std::optional<std::vector<ArtistCatalogSection>>& sections,
    const std::unordered_set<ArtistCatalogSectionKind>& loading,
    const std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason>& failures) {
    ArtistCatalogState state;
    // Absent sections and an empty list both end in a state without shelves.
    if (!sections) return state;
    for (const ArtistCatalogSection& section : *sections) {
        // An empty section is left out even if it has more, so it gets no "Load more" either.
        if (section.resources.empty()) continue;
        state.shelves.push_back(Shelf{.kind = section.kind,
                                      .title = titleOf(section.kind),
                                      .count = section.resources.size(),
                                      .loadMore = section.hasMore,
                                      .load = loadOf(section.kind, loading, failures)});
    }
    return state;
}

}  // namespace lorvane
