// What the playlist and pin editor tells navigation after a successful edit.
#pragma once

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"

namespace lorvane {

class CollectionsNavigation {
public:
    virtual ~CollectionsNavigation() = default;
    // Opens the page of a playlist just made.
    virtual void openPlaylist(const UUID& playlistID) = 0;
    // Drops a deleted playlist from the page history and leaves its page if it is open.
    virtual void forgetPlaylist(const UUID& playlistID) = 0;
    // Shows the playlist's new songs when its page is the open one.
    virtual void refreshPlaylist(const LocalPlaylist& playlist) = 0;
};

}  // namespace lorvane
