// The shelves of a catalog artist's page: the detail's sections that hold resources, in the
// detail's order, each with its title, whether "Load more" shows under it and its own load
// (reading, failed with a reason, or ready). A pure function of the open page's values.
#pragma once

#include <QString>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/catalog/ArtistCatalogSection.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct ArtistCatalogState {
    struct Shelf {
        ArtistCatalogSectionKind kind = ArtistCatalogSectionKind::albums;
        QString title{};
        std::size_t count = 0;
        bool loadMore = false;
        PageLoad load{};
        bool operator==(const Shelf&) const = default;
    };

    std::vector<Shelf> shelves{};

    static QString titleOf(ArtistCatalogSectionKind kind);
    static PageLoad loadOf(ArtistCatalogSectionKind kind,
                           const std::unordered_set<ArtistCatalogSectionKind>& loading,
                           const std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason>& failures);
    static ArtistCatalogState of(const std::optional<std::vector<ArtistCatalogSection>>& sections,
                                 const std::unordered_set<ArtistCatalogSectionKind>& loading,
                                 const std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason>& failures);
};

}  // namespace lorvane
