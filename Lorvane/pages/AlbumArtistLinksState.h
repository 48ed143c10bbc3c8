// The artist line of an album's page: the artists the album's own detail credits, each a link,
// else the album's artist line as one link that searches for the name, inert while the album's
// detail is still on its way.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct AlbumArtistLinksState {
    struct Link {
        QString name{};
        // None: the link searches the catalog for the name.
        std::optional<MusicResource> artist{};
        bool enabled = true;
        bool operator==(const Link&) const = default;
    };

    std::vector<Link> links{};
    bool operator==(const AlbumArtistLinksState&) const = default;

    static AlbumArtistLinksState of(const MusicResource& album, const std::optional<CatalogDetail>& detail,
                                    const PageLoad& load);
};

}  // namespace lorvane
