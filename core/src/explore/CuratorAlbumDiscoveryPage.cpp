// The JSON form of a page of albums found in a curator's playlists.
#include "LorvaneCore/explore/CuratorAlbumDiscoveryPage.h"

namespace lorvane::json {

// Converts one page of discovered albums to and from a JSON object, field by field. Decoding
// throws when albums, evidence or partialFailure is absent or null, while cursor and stopReason
// may be left out. Encoding writes under the same keys, so a change to one function needs the
// matching change in the other.
CuratorAlbumDiscoveryPage Coding<CuratorAlbumDiscoveryPage>::decode(const Json& value) {
    CuratorAlbumDiscoveryPage page;
    page.albums = required<std::vector<MusicResource>>(value, "albums");
    page.evidence = required<std::vector<CuratorAlbumEvidence>>(value, "evidence");
    page.cursor = optional<CuratorAlbumCursor>(value, "cursor");
    page.partialFailure = required<bool>(value, "partialFailure");
    page.stopReason = optional<CuratorAlbumStopReason>(value, "stopReason");
    return page;
}

void Coding<CuratorAlbumDiscoveryPage>::encode(Json& out, const CuratorAlbumDiscoveryPage& value) {
    out = Json::object();
    put(out, "albums", value.albums);
    put(out, "evidence", value.evidence);
    putIfPresent(out, "cursor", value.cursor);
    put(out, "partialFailure", value.partialFailure);
    putIfPresent(out, "stopReason", value.stopReason);
}

}  // namespace lorvane::json
