// Collections: edits of what the user arranges by hand, local playlists and pinned cards. Each
// edit copies the snapshot of UserData, changes the copy and saves it with sync on; after a
// successful save it tells navigation what the open page must show.
#pragma once

#include <exception>
#include <functional>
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
    // Published at once; a commit that fails later takes the change back and reports itself.
    bool save(UserSnapshot snapshot) { return !userData_.saveSnapshot(std::move(snapshot), true).hasFailed(); }

    UserData& userData_;
    CollectionsNavigation& navigation_;
    SongSearchCatalog* catalog_;
    const WallClock& clock_;
    ErrorSink& errors_;
};

}  // namespace lorvane
