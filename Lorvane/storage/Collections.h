// Collections: edits of what the user arranges by hand, local playlists and pinned cards. Each
// edit copies the snapshot of UserData, changes the copy and saves it with sync on; once the save
// is taken it tells navigation what the open page must show, and tells it again what the page
// shows when the store refuses the commit and the change is taken back.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "Lorvane/storage/CollectionsNavigation.h"
#include "Lorvane/storage/ErrorSink.h"
#include "Lorvane/storage/SongSearchCatalog.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane {

class Collections {
public:
    static constexpr std::size_t maximumAddedTracks = 500;

    // `catalog` is handed to song pickers; the edits here do not use it.
    Collections(UserData& userData, CollectionsNavigation& navigation, SongSearchCatalog* catalog, const WallClock& clock,
                ErrorSink& errors);

    // The answers say whether the edit was taken: published and queued for the store. A commit
    // that fails later takes it back, reports itself once and the open page follows.
    bool createPlaylist(const std::string& name);
    bool renamePlaylist(const UUID& playlistID, const std::string& name);
    bool movePlaylist(const UUID& playlistID, const std::optional<UUID>& before);
    void deletePlaylist(const UUID& playlistID);
    bool updatePlaylist(const UUID& playlistID, const std::function<void(LocalPlaylist&)>& transform);
    bool addTracks(const std::vector<Track>& tracks, const UUID& playlistID);
    bool insertTracks(const std::vector<Track>& tracks, const UUID& playlistID, const std::optional<UUID>& beforeEntry);
    void removeEntry(const UUID& entryID, const UUID& playlistID);
    void moveEntry(const UUID& entryID, const UUID& playlistID, const std::optional<UUID>& before);
    bool moveEntriesBefore(const std::vector<UUID>& entryIDs, const UUID& playlistID, const std::optional<UUID>& target);
    void togglePin(const MusicResource& resource);

    SongSearchCatalog* catalog() const { return catalog_; }

    std::function<void()> didChangeArtistPin = [] {};

private:
    std::optional<std::size_t> indexOf(const UUID& playlistID) const;
    bool replaceEntries(std::vector<QueueEntry> entries, std::size_t index);
    // Published at once; false when refused before it was queued. `undo` runs when the commit
    // fails later, after the user data put the stored snapshot back.
    bool save(UserSnapshot snapshot, std::function<void()> undo);
    // The same for a save already made (a move's).
    bool taken(const SaveResult& saved, std::function<void()> undo);
    // Shows the playlist as the published snapshot now holds it, or leaves its page when it is gone.
    void showStoredPlaylist(const UUID& playlistID);

    UserData& userData_;
    CollectionsNavigation& navigation_;
    SongSearchCatalog* catalog_;
    const WallClock& clock_;
    ErrorSink& errors_;
    // Lets a commit that ends after this object is gone find nothing to undo.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lorvane
