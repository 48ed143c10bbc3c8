// The JSON forms of an album's discovery evidence and of a found album.
#include "LorvaneCore/explore/CuratorAlbumEvidence.h"

namespace lorvane::json {

// Maps an album's evidence record, and the pairing of an album with such a record, to and from
// JSON objects. Decoding reads each field as required, so the first absent or null one throws and
// no half-filled record is returned. An association nests its evidence under a key of its own and
// relies on the evidence coding here for that part.
CuratorAlbumEvidence Coding<CuratorAlbumEvidence>::decode(const Json& value) {
    CuratorAlbumEvidence evidence;
    evidence.curatorKind = required<CatalogExploreItem::Kind>(value, "curatorKind");
    evidence.curatorID = required<std::string>(value, "curatorID");
    evidence.playlistID = required<ResourceID>(value, "playlistID");
    evidence.songID = required<ResourceID>(value, "songID");
    evidence.albumID = required<ResourceID>(value, "albumID");
    evidence.storefront = required<std::string>(value, "storefront");
    evidence.checkedAt = required<Date>(value, "checkedAt");
    return evidence;
}

void Coding<CuratorAlbumEvidence>::encode(Json& out, const CuratorAlbumEvidence& value) {
    // Starting from an empty object drops whatever out held before the call.
    out = Json::object();
    put(out, "curatorKind", value.curatorKind);
    put(out, "curatorID", value.curatorID);
    put(out, "playlistID", value.playlistID);
    put(out, "songID", value.songID);
    put(out, "albumID", value.albumID);
    put(out, "storefront", value.storefront);
    put(out, "checkedAt", value.checkedAt);
}

CuratorAlbumAssociation Coding<CuratorAlbumAssociation>::decode(const Json& value) {
    // Braced initializers run in written order, so when both members are bad the error is the one
    // for album.
    return CuratorAlbumAssociation{.album = required<MusicResource>(value, "album"),
                                   .evidence = required<CuratorAlbumEvidence>(value, "evidence")};
}

void Coding<CuratorAlbumAssociation>::encode(Json& out, const CuratorAlbumAssociation& value) {
    out = Json::object();
    put(out, "album", value.album);
    put(out, "evidence", value.evidence);
}

}  // namespace lorvane::json
