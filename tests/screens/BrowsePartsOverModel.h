// The content pane's parts over an application model, as the window gives them, for the tests
// that build the pane on a whole model.
#pragma once

#include "Lorvane/app/AppModel.h"
#include "Lorvane/screens/BrowseContent.h"

namespace lorvane::test {

// Gathers a whole model's services, the caller's song rows, executor, clock and actions into the
// one argument a BrowseContent is built from. Drops and cards may be left out and go in as null;
// without cards, home keeps its header even when a finished import has a card to show.
// ContentPaneTest destroys the pane before the cards and the model passed here.
inline BrowseContent::Parts browsePartsOver(AppModel& model, TrackRowModels& songs, async::Executor& executor,
                                            async::ContinuousClock& clock, ContentPaneActions& actions,
                                            AppState* state, MusicDropModels* drops = nullptr,
                                            const PaneCards* cards = nullptr) {
    // Designated initializers must follow the order in which Parts declares its members. The state
    // is the caller's, not read from the model, so a test can pass null or hold back the
    // listening-history notice with an unsettled launch.
    return BrowseContent::Parts{.page = {.navigation = model.navigation(),
                                         .userData = model.userData(),
                                         .collections = model.collections(),
                                         .access = model.access(),
                                         .player = model.player(),
                                         .songs = songs,
                                         .executor = executor,
                                         .clock = clock,
                                         .drops = drops,
                                         .state = state},
                                .search = model.search(),
                                .library = model.library(),
                                .explore = model.explore(),
                                .actions = actions,
                                .cards = cards};
}

}  // namespace lorvane::test
