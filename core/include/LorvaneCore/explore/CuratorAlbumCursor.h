// CuratorAlbumCursor: the whole state of a resumable walk through a curator's playlists, their
// songs and the songs' albums; it is also the key of the read that continues the walk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CuratorAlbumEvidence.h"
#include "LorvaneCore/explore/CuratorAlbumStopReason.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct CuratorAlbumCursor {
    CatalogExploreItem::Kind curatorKind = CatalogExploreItem::Kind::curator;
    std::string curatorID;
    std::string storefront;
    std::string locale;
    // A read of the curator's playlists has been made, successful or not.
    bool loadedPlaylists = false;
    std::optional<std::string> playlistsNext;
    // Accepted and not yet opened, in the curator's order.
    std::vector<ResourceID> pendingPlaylistIDs;
    std::optional<ResourceID> currentPlaylistID;
    std::optional<std::string> tracksNext;
    std::vector<ResourceID> seenPlaylistIDs;
    std::vector<ResourceID> seenAlbumIDs;
    // Each "<playlist id>:<page reference>".
    std::vector<std::string> visitedTrackReferences;
    std::vector<std::string> visitedPlaylistReferences;
    // Found and not yet delivered, in discovery order.
    std::vector<CuratorAlbumAssociation> pendingAlbums;
    std::int64_t tracksChecked = 0;
    // Every read counts, failed ones included.
    std::int64_t apiCalls = 0;
    std::optional<CuratorAlbumStopReason> stoppedReason;
};

}  // namespace lorvane

// Keys are the field names; optional fields are left out when absent, every other is required.
template <>
struct lorvane::json::Coding<lorvane::CuratorAlbumCursor> {
    static CuratorAlbumCursor decode(const Json& value);
    static void encode(Json& out, const CuratorAlbumCursor& value);
};
