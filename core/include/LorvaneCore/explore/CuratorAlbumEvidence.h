// CuratorAlbumEvidence: how an album was found in a curator's playlists (curator, playlist, song,
// storefront, time), and CuratorAlbumAssociation, a found album waiting to be delivered.
#pragma once

#include <string>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct CuratorAlbumEvidence {
    CatalogExploreItem::Kind curatorKind = CatalogExploreItem::Kind::curator;
    std::string curatorID;
    ResourceID playlistID;
    ResourceID songID;
    ResourceID albumID;
    std::string storefront;
    // The same for every album of one discovery step.
    Date checkedAt;
};

struct CuratorAlbumAssociation {
    MusicResource album;
    CuratorAlbumEvidence evidence;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::CuratorAlbumEvidence> {
    static CuratorAlbumEvidence decode(const Json& value);
    static void encode(Json& out, const CuratorAlbumEvidence& value);
};

template <>
struct lorvane::json::Coding<lorvane::CuratorAlbumAssociation> {
    static CuratorAlbumAssociation decode(const Json& value);
    static void encode(Json& out, const CuratorAlbumAssociation& value);
};
