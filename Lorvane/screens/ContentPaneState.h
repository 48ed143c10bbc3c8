// What the content pane decides itself: the notices above every page (the connect card while
// access is missing, the availability notice while playback is not possible) and which page shows
// (Explore, a local playlist, home, else the browse page). Each page computes its own blocks.
#pragma once

#include <optional>

#include "LorvaneCore/library/LibraryImportCard.h"

namespace lorvane {

struct ContentPaneState {
    struct Inputs {
        // Whether the stored data has been read and access asked for: until then no notice says
        // what is missing.
        bool isSettled = true;
        bool isAuthorized = false;
        bool canPlay = false;
        bool isExploring = false;
        // A local playlist id is open and names a playlist of the user's snapshot.
        bool opensStoredPlaylist = false;
        bool isHome = false;
        // The list's import prompt where the pane draws the card, else none.
        std::optional<LibraryImportCard> importPrompt{};
    };

    enum class Page { explore, localPlaylist, home, browse };

    Page page = Page::home;
    bool connectCard = false;
    bool availability = false;

    static ContentPaneState of(const Inputs& inputs);
};

}  // namespace lorvane
