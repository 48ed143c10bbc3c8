// NavigationCollectionsNavigation: what the playlist and pin editor tells the page model after an
// edit, answered by the Navigation and its open page.
#pragma once

#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/storage/CollectionsNavigation.h"

namespace lorvane {

class NavigationCollectionsNavigation final : public CollectionsNavigation {
public:
    // navigation outlives the adapter.
    explicit NavigationCollectionsNavigation(Navigation& navigation) : navigation_(navigation) {}

    void openPlaylist(const UUID& playlistID) override { navigation_.openPlaylist(playlistID); }
    void forgetPlaylist(const UUID& playlistID) override { navigation_.forgetPlaylist(playlistID); }
    void refreshPlaylist(const LocalPlaylist& playlist) override { navigation_.page().refreshPlaylist(playlist); }

private:
    Navigation& navigation_;
};

}  // namespace lorvane
