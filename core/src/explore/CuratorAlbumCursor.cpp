// The JSON form of a curator album walk's cursor.
#include "LorvaneCore/explore/CuratorAlbumCursor.h"

namespace lorvane::json {

// Saves and restores the whole state of a curator album walk, so that it can go on from one page
// to the next. It holds the work still queued, what was already seen, and the counters checked
// against the limits. Nothing is checked here against those limits; discoverCuratorAlbums does
// that before it uses a cursor.
CuratorAlbumCursor Coding<CuratorAlbumCursor>::decode(const Json& value) {
    CuratorAlbumCursor cursor;
    cursor.curatorKind = required<CatalogExploreItem::Kind>(value, "curatorKind");
    cursor.curatorID = required<std::string>(value, "curatorID");
    cursor.storefront = required<std::string>(value, "storefront");
    cursor.locale = required<std::string>(value, "locale");
    // Tells apart the two meanings of an absent playlistsNext: false means the first page was not
    // read yet, true means the listing has ended.
    cursor.loadedPlaylists = required<bool>(value, "loadedPlaylists");
    cursor.playlistsNext = optional<std::string>(value, "playlistsNext");
    cursor.pendingPlaylistIDs = required<std::vector<ResourceID>>(value, "pendingPlaylistIDs");
    cursor.currentPlaylistID = optional<ResourceID>(value, "currentPlaylistID");
    // Belongs to the current playlist; when absent while one is set, its first page is next.
    cursor.tracksNext = optional<std::string>(value, "tracksNext");
    cursor.seenPlaylistIDs = required<std::vector<ResourceID>>(value, "seenPlaylistIDs");
    cursor.seenAlbumIDs = required<std::vector<ResourceID>>(value, "seenAlbumIDs");
    // Each entry joins a playlist id and a page reference, as in "pl.1:initial".
    cursor.visitedTrackReferences = required<std::vector<std::string>>(value, "visitedTrackReferences");
    cursor.visitedPlaylistReferences = required<std::vector<std::string>>(value, "visitedPlaylistReferences");
    // Albums found but not yet handed out, each with its evidence.
    cursor.pendingAlbums = required<std::vector<CuratorAlbumAssociation>>(value, "pendingAlbums");
    cursor.tracksChecked = required<std::int64_t>(value, "tracksChecked");
    cursor.apiCalls = required<std::int64_t>(value, "apiCalls");
    cursor.stoppedReason = optional<CuratorAlbumStopReason>(value, "stoppedReason");
    return cursor;
}

// Every field must be written, since a lost list or counter would make the walk repeat work or
// outrun its limits.
void Coding<CuratorAlbumCursor>::encode(Json& out, const CuratorAlbumCursor& value) {
    out = Json::object();
    put(out, "curatorKind", value.curatorKind);
    put(out, "curatorID", value.curatorID);
    put(out, "storefront", value.storefront);
    put(out, "locale", value.locale);
    put(out, "loadedPlaylists", value.loadedPlaylists);
    putIfPresent(out, "playlistsNext", value.playlistsNext);
    put(out, "pendingPlaylistIDs", value.pendingPlaylistIDs);
    putIfPresent(out, "currentPlaylistID", value.currentPlaylistID);
    putIfPresent(out, "tracksNext", value.tracksNext);
    put(out, "seenPlaylistIDs", value.seenPlaylistIDs);
    put(out, "seenAlbumIDs", value.seenAlbumIDs);
    put(out, "visitedTrackReferences", value.visitedTrackReferences);
    put(out, "visitedPlaylistReferences", value.visitedPlaylistReferences);
    put(out, "pendingAlbums", value.pendingAlbums);
    put(out, "tracksChecked", value.tracksChecked);
    put(out, "apiCalls", value.apiCalls);
    putIfPresent(out, "stoppedReason", value.stoppedReason);
}

}  // namespace lorvane::json
