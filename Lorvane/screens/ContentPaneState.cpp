// The notices above every page and the page switch.
#include "Lorvane/screens/ContentPaneState.h"

namespace lorvane {

// Computes the pane's notices and page from the flags alone. The two notices exclude each other,
// since one needs access missing and the other needs it granted.
ContentPaneState ContentPaneState::of(const Inputs& in) {
    ContentPaneState state;
    const auto prompt = in.importPrompt;
    const bool promptAllowsConnect = !prompt || *prompt == LibraryImportCard::running ||
                                     *prompt == LibraryImportCard::emptyResult ||
                                     *prompt == LibraryImportCard::completed;
    state.connectCard = in.isSettled && !in.isAuthorized && promptAllowsConnect;
    state.availability = in.isSettled && in.isAuthorized && !in.canPlay;
    // The first match wins: with both isExploring and isHome set, Explore shows. The notices play
    // no part in it.
    if (in.isExploring) {
        state.page = Page::explore;
    } else if (in.opensStoredPlaylist) {
        state.page = Page::localPlaylist;
    } else if (in.isHome) {
        state.page = Page::home;
    } else {
        state.page = Page::browse;
    }
    return state;
}

}  // namespace lorvane
