// Which blocks the home page shows, top to bottom, and the header's texts and action: a pure
// function of the home selection's sizes, the import prompt, the library and access state and the
// home read's load.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct HomePageState {
    struct Inputs {
        // Whether the stored data has been read and access asked for: until then nothing is known
        // to be missing, and home shows no block rather than an empty library or no access.
        bool isSettled = true;
        bool showsListeningHistoryNotice = false;
        // Whether the launch has settled if the library refreshes now; the notice that a
        // refresh hides waits for it.
        bool isLaunchSyncSettled = true;
        std::optional<LibraryImportCard> importPrompt{};
        bool isLibraryStart = false;
        bool hasImportedLibrary = false;
        bool isSyncing = false;
        bool isAuthorized = false;
        PageLoad load{};
        std::size_t pins = 0;
        std::size_t playlists = 0;
        std::size_t recent = 0;
        std::size_t tracks = 0;
    };
    enum class HeaderAction { none, openLibrary, importLibrary };
    struct Counts {
        std::size_t songs = 0;
        std::size_t albums = 0;
        std::size_t artists = 0;
        std::size_t playlists = 0;
        bool operator==(const Counts&) const = default;
    };

    bool listeningHistoryNotice = false;
    bool importCard = false;
    bool header = false;
    bool pinned = false;
    bool discovery = true;
    bool playlists = false;
    bool recent = false;
    // The recently played section's notice of the home read, and its "Show all".
    bool recentNotice = false;
    bool recentShowAll = false;
    bool favorites = false;
    bool emptyState = false;

    HeaderAction action = HeaderAction::none;
    bool actionEnabled = true;
    QString subtitle{};
    QString emptyDescription{};

    static HomePageState of(const Inputs& inputs);
    // The library's four counts; local playlists are not library playlists.
    static Counts countsOf(const UserSnapshot& snapshot);
};

}  // namespace lorvane
