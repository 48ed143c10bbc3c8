// The Explore page's block table.
#include "Lorvane/screens/ExplorePageState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// The sets are compared whole, so a title of its own goes to a set holding exactly that one kind.
// Albums with playlists, or any other mixture, get the joint title.
QString ExplorePageState::resourceTitleOf(const std::set<ResourceKind>& kinds) {
    if (kinds == std::set{ResourceKind::station}) return tr("Radio stations");
    if (kinds == std::set{ResourceKind::playlist}) return tr("Playlists");
    if (kinds == std::set{ResourceKind::album}) return tr("Albums");
    return tr("Albums and playlists");
}

ExplorePageState ExplorePageState::of(const Inputs& in) {
    using Case = PageLoad::Case;
    using Section = CatalogExploreSection;
    ExplorePageState state;
    const Case load = in.load.kind();

    state.entryHeader = in.selected.has_value();
    // An opened entry takes the place of the search row, whichever section it was opened from.
    state.searchRow = !state.entryHeader && (in.section == Section::curators || in.section == Section::stations ||
                                             in.section == Section::electronicLabels);
    if (state.searchRow) {
        switch (in.section) {
            case Section::electronicLabels:
                state.searchPlaceholder = tr("Filter curators");
                state.searchDescription = tr("Electronic music labels and curators.");
                break;
            case Section::curators:
                state.searchPlaceholder = tr("Search curators");
                state.searchDescription = tr("Find Apple Music curators or search by name.");
                break;
            // Of the three sections let in above, stations is the one left for this branch. It has
            // no description line.
            default: state.searchPlaceholder = tr("Search stations"); break;
        }
    }
    state.loadNotice = load == Case::failed || load == Case::keptSaved || load == Case::loading ||
                       load == Case::slow || load == Case::refreshing;
    state.entryGrid = in.items > 0;
    state.genreStationsHeader = state.entryGrid && in.hasStationGenre;
    state.resourceSection = !in.resourceKinds.empty();
    if (state.resourceSection) state.resourceTitle = resourceTitleOf(in.resourceKinds);
    // An empty optional equals neither kind, so no opened entry means no curator.
    const bool curator =
        in.selected == CatalogExploreItem::Kind::curator || in.selected == CatalogExploreItem::Kind::appleCurator;
    // Held back while anything loads, paging included; a failed load does not hide the albums.
    state.curatorAlbums = curator && load != Case::loading && load != Case::slow && load != Case::refreshing &&
                          load != Case::loadingMore;
    state.songs = in.tracks > 0;
    // More pages win over emptiness: no items yet but `hasMore` set still offers the next page.
    // "No results" also needs a finished load, so a failure is not reported as an empty result.
    if (in.hasMore) {
        state.footer = Footer::loadMore;
    } else if (load == Case::ready && in.items == 0 && in.resourceKinds.empty() && in.tracks == 0) {
        state.footer = Footer::noResults;
    }
    return state;
}

}  // namespace lorvane
