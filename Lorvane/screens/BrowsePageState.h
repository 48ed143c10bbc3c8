// Which blocks the browse page shows: its slots in order, the empty state's kind and the titles of
// its headings. A pure function of what the models say, so the rules are tested without widgets.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/BrowseCollection.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct BrowsePageState {
    struct Inputs {
        // Whether the stored data has been read and access asked for: until then no notice or
        // empty state says what is missing.
        bool isSettled = true;
        // Whether the stored data has been read: until then the lists are not the user's, and no
        // count is shown for them.
        bool isStoreRead = true;
        // Whether the start is reading the stored data: the local collections say they load.
        bool isReadingStore = false;
        bool isAuthorized = false;
        // The list's import prompt where the page draws the card, else none.
        std::optional<LibraryImportCard> importPrompt{};
        bool hasSearchTerm = false;
        // The open resource.
        std::optional<ResourceKind> resourceKind{};
        bool resourceIsLibraryArtist = false;
        std::optional<BrowseCollection> collection{};
        BrowseCategory category = BrowseCategory::all;
        PageLoad load{};
        std::size_t pageTracks = 0;
        // The library's first songs, read before the rest of the store, where the open list is the
        // library's own first page (no filter, no sort): none once the store is read.
        std::size_t previewTracks = 0;
        // The derived lists, before the limit.
        std::size_t tracks = 0;
        std::size_t resources = 0;
        std::size_t playlists = 0;
        std::int64_t limit = 50;
        std::int64_t visibleCount = 0;
        bool canLoadMoreSearch = false;
        bool hasRelatedArtists = false;
        std::size_t unidentifiedTracks = 0;
    };

    enum class Bar { none, collectionBar, collectionHeading, filterBar };
    enum class Empty { none, importCard, noResultsInCategory, findNextSong };

    // The slots, top to bottom.
    bool searchHeading = false;
    bool detailHeader = false;
    Bar bar = Bar::none;
    bool loadNotice = false;
    bool playlistList = false;
    bool resourceGrid = false;
    bool songs = false;
    // The songs shown are the library's first ones while the store is read: painted, not counted,
    // and not for acting on.
    bool preview = false;
    bool artistCatalog = false;
    bool similarArtists = false;
    bool loadMore = false;
    bool emptyState = false;
    // The filter bar's "Showing … of … items".
    bool counts = true;
    // The load's line stands in the count's place instead of the notice above the rows: the first
    // songs read show where the songs read whole will, under a bar as tall as it will be.
    bool loadInCount = false;
    // What the load notice says: the open page's load, or loading while a local collection
    // waits for the stored data.
    PageLoad load{};

    Empty empty = Empty::none;
    QString collectionTitle{};
    bool unidentifiedArtistsButton = false;
    QString songsTitle{};
    bool songsHeading = true;
    std::int64_t totalRows = 0;

    static BrowsePageState of(const Inputs& inputs);
    static QString collectionTitleOf(BrowseCollection collection, BrowseCategory category);
};

}  // namespace lorvane
