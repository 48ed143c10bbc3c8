// Which blocks of the Explore page show and with which titles: the search row or the opened
// entry's header, the load notice, the entry grid, the resource section, the curator's albums,
// the songs and the paging footer. A pure function of the Explore model's values.
#pragma once

#include <QString>

#include <optional>
#include <set>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct ExplorePageState {
    struct Inputs {
        CatalogExploreSection section = CatalogExploreSection::charts;
        std::optional<CatalogExploreItem::Kind> selected{};
        std::size_t items = 0;
        bool hasStationGenre = false;
        std::set<ResourceKind> resourceKinds{};
        std::size_t tracks = 0;
        bool hasMore = false;
        PageLoad load{};
    };

    enum class Footer { none, loadMore, noResults };

    bool entryHeader = false;
    bool searchRow = false;
    QString searchPlaceholder{};
    // Under the search row; empty shows none.
    QString searchDescription{};
    bool loadNotice = false;
    bool entryGrid = false;
    bool genreStationsHeader = false;
    bool resourceSection = false;
    QString resourceTitle{};
    bool curatorAlbums = false;
    bool songs = false;
    Footer footer = Footer::none;

    static ExplorePageState of(const Inputs& inputs);
    static QString resourceTitleOf(const std::set<ResourceKind>& kinds);
};

}  // namespace lorvane
