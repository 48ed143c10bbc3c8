// The browse page's slot table.
#include "Lorvane/screens/BrowsePageState.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/NavigationTitles.h"

namespace lorvane {

namespace {

// Both halves are needed: a limit of zero or below admits no row, so 40 songs with a limit of 0
// stay hidden.
bool windowShows(std::size_t count, std::int64_t limit) { return count > 0 && limit >= 1; }

}  // namespace

// The category matters for the library alone; the return after the switch serves only a value
// outside the enum.
QString BrowsePageState::collectionTitleOf(BrowseCollection collection, BrowseCategory category) {
    switch (collection) {
        case BrowseCollection::library:
            return category == BrowseCategory::all ? tr("Your music") : title(category);
        case BrowseCollection::pins: return tr("Pinned");
        case BrowseCollection::recent: return tr("Recently played on Apple Music");
        case BrowseCollection::localPlaylists: return tr("Your playlists");
        case BrowseCollection::favorites: return tr("From your favorites and history");
        case BrowseCollection::unidentifiedArtists: return tr("Songs without identified artists");
    }
    return {};
}

BrowsePageState BrowsePageState::of(const Inputs& in) {
    BrowsePageState state;
    const auto prompt = in.importPrompt;
    // The local collections are the stored data; "Recently played" is read from Apple Music.
    const bool waitsForStore = in.isReadingStore && in.collection && *in.collection != BrowseCollection::recent &&
                               in.load.kind() == PageLoad::Case::ready;
    // Only a ready load is replaced, so a failed or running one keeps its own kind. The notice and
    // the empty state below read this value: a collection waiting for the store counts as loading
    // and never as empty.
    state.load = waitsForStore ? PageLoad::loading() : in.load;
    const PageLoad::Case load = state.load.kind();
    const bool hasResource = in.resourceKind.has_value();
    const ResourceKind kind = in.resourceKind.value_or(ResourceKind::song);
    state.totalRows = std::int64_t(in.tracks + in.resources + in.playlists);

    state.searchHeading = in.hasSearchTerm && !hasResource && !in.collection;
    state.detailHeader = hasResource;
    // Album, artist and playlist pages take this bar even when a collection is set too. Other
    // kinds fall through, and get the filter bar only with no collection and at least one page
    // track.
    if (hasResource && (kind == ResourceKind::album || kind == ResourceKind::artist || kind == ResourceKind::playlist)) {
        state.bar = Bar::collectionBar;
    } else if (in.collection) {
        state.bar = Bar::collectionHeading;
    } else if (hasResource && in.pageTracks > 0) {
        state.bar = Bar::filterBar;
    }
    state.loadNotice = load == PageLoad::Case::failed || load == PageLoad::Case::keptSaved ||
                       load == PageLoad::Case::loading || load == PageLoad::Case::slow ||
                       load == PageLoad::Case::refreshing;
    state.playlistList = windowShows(in.playlists, in.limit);
    state.resourceGrid = windowShows(in.resources, in.limit);
    state.preview = waitsForStore && in.collection == BrowseCollection::library && in.tracks == 0 && in.previewTracks > 0;
    state.songs = windowShows(in.tracks, in.limit) || (state.preview && windowShows(in.previewTracks, in.limit));
    state.loadInCount = state.preview && state.songs && state.bar == Bar::collectionHeading;
    // The load is told in one place: a library preview under its heading says it in the count, so
    // the notice set above is taken back.
    if (state.loadInCount) state.loadNotice = false;
    state.artistCatalog = hasResource && kind == ResourceKind::artist;
    state.similarArtists = in.hasRelatedArtists;
    // With 30 songs and 12 resources there are 42 rows: a visible count of 20 offers more, 42 does
    // not unless the search has further results. Preview songs are not in the total.
    state.loadMore = in.visibleCount < state.totalRows || in.canLoadMoreSearch;
    state.emptyState = in.isSettled && state.totalRows == 0 && !hasResource && load != PageLoad::Case::failed &&
                       load != PageLoad::Case::loading && load != PageLoad::Case::slow;
    state.counts = in.isStoreRead;

    if (state.emptyState) {
        // The prompt wins over the other two kinds. With neither a prompt nor authorization the
        // kind stays none, though emptyState is true.
        if (prompt) {
            state.empty = Empty::importCard;
        } else if (in.isAuthorized && in.category != BrowseCategory::all) {
            state.empty = Empty::noResultsInCategory;
        } else if (in.isAuthorized) {
            state.empty = Empty::findNextSong;
        }
    }

    if (in.collection) {
        state.collectionTitle = collectionTitleOf(*in.collection, in.category);
        state.unidentifiedArtistsButton = *in.collection == BrowseCollection::library &&
                                          in.category == BrowseCategory::artists && in.unidentifiedTracks > 0;
    }
    // With no collection the comparison is false, so the heading stays; only the library's songs
    // category drops it.
    state.songsHeading = !(in.collection == BrowseCollection::library && in.category == BrowseCategory::songs);
    if (hasResource && kind == ResourceKind::artist) {
        state.songsTitle = in.resourceIsLibraryArtist ? tr("Songs in your library") : tr("Popular songs");
    } else {
        state.songsTitle = tr("Songs");
    }
    return state;
}

}  // namespace lorvane
