// CuratorAlbumDiscoveryPage: one page of albums found in a curator's playlists, with their evidence
// and the cursor that continues the walk.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/explore/CuratorAlbumCursor.h"
#include "LorvaneCore/explore/CuratorAlbumEvidence.h"
#include "LorvaneCore/explore/CuratorAlbumStopReason.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

// A page without a cursor ends the walk: cut short with a stop reason, out of material without.
struct CuratorAlbumDiscoveryPage {
    std::vector<MusicResource> albums;
    // One per album, in the same order.
    std::vector<CuratorAlbumEvidence> evidence;
    std::optional<CuratorAlbumCursor> cursor;
    // A read of this step failed and its part was skipped.
    bool partialFailure = false;
    std::optional<CuratorAlbumStopReason> stopReason;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::CuratorAlbumDiscoveryPage> {
    static CuratorAlbumDiscoveryPage decode(const Json& value);
    static void encode(Json& out, const CuratorAlbumDiscoveryPage& value);
};
