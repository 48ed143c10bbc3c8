// The home page's block table.
#include "Lorvane/screens/HomePageState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Turns the sizes, flags and load state in the inputs into one flag per home block, plus the
// header's action and texts. Unsettled inputs return early with everything off and both texts
// empty. Otherwise each flag is computed from the inputs alone, so equal inputs give equal pages.
// The library's counts are taken separately, straight from a user snapshot.
HomePageState HomePageState::of(const Inputs& in) {
    HomePageState state;
    if (!in.isSettled) {
        // Discovery is the one block that defaults to on, so it has to be switched off here.
        state.discovery = false;
        return state;
    }
    const PageLoad::Case load = in.load.kind();
    state.listeningHistoryNotice = in.showsListeningHistoryNotice && in.isLaunchSyncSettled;
    state.importCard = in.importPrompt.has_value();
    // An import prompt hides the header only at the library's start; with no prompt the header
    // shows.
    state.header = !in.importPrompt || !in.isLibraryStart;
    state.pinned = in.pins > 0;
    state.playlists = in.playlists > 0;
    state.recentNotice = load == PageLoad::Case::failed || load == PageLoad::Case::keptSaved ||
                         load == PageLoad::Case::slow || load == PageLoad::Case::refreshing;
    // A notice keeps the section up even with nothing recent, but "Show all" still needs at least
    // one item.
    state.recent = in.recent > 0 || state.recentNotice;
    state.recentShowAll = in.recent > 0;
    state.favorites = in.tracks > 0;
    state.emptyState = !in.importPrompt && in.pins == 0 && in.playlists == 0 && in.recent == 0 && in.tracks == 0 &&
                       !in.isAuthorized;
    if (in.hasImportedLibrary) {
        state.action = HeaderAction::openLibrary;
    } else if (in.isAuthorized) {
        state.action = HeaderAction::importLibrary;
        // Only the import action is ever disabled; opening an imported library stays possible
        // during a sync.
        state.actionEnabled = !in.isSyncing;
    }
    state.subtitle = in.hasImportedLibrary ? tr("A few starting points. Your full library is one step away.")
                                           : tr("A few starting points. Your library is one import away.");
    state.emptyDescription =
        in.hasImportedLibrary ? tr("Open your library, pin an album or create a playlist to make this space yours.")
                              : tr("Import your library, pin an album or create a playlist to make this space yours.");
    return state;
}

// Songs come from the library's own size, the other three from the saved resources by kind; other
// kinds are skipped.
HomePageState::Counts HomePageState::countsOf(const UserSnapshot& snapshot) {
    Counts counts;
    counts.songs = snapshot.library.size();
    for (const MusicResource& resource : snapshot.libraryResources.items()) {
        switch (resource.id.kind) {
            case ResourceKind::album: ++counts.albums; break;
            case ResourceKind::artist: ++counts.artists; break;
            case ResourceKind::playlist: ++counts.playlists; break;
            default: break;
        }
    }
    return counts;
}

}  // namespace lorvane
