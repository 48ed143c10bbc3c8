// The content pane's actions as tasks of the application model, and its pages' cards' models.
#include "Lorvane/app/AppContentPane.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Starts the model's asynchronous actions as spawned tasks and gathers what the pages' cards are
// built over. host_ must stay declared before cards_, because cardsOver receives it during
// construction. The cards' callback ignores which pane is asked for and passes true to
// openSettings_.
AppContentPane::AppContentPane(AppModel& model, std::function<void(bool musicPane)> openSettings)
    : model_(model),
      openSettings_(std::move(openSettings)),
      host_(preferencesHostParts(model)),
      cards_(cardsOver(model, host_, [this](PreferencesPaneID) { openSettings_(true); })) {}

// Being static, it needs no pane: another caller can pass its own host and its own handling of the
// requested pane.
PaneCards AppContentPane::cardsOver(AppModel& model, PreferencesHost& host,
                                    std::function<void(PreferencesPaneID)> openPreferences) {
    return PaneCards{.importCard = {.library = model.library(),
                                    .access = model.access(),
                                    .explore = model.explore(),
                                    .settings = model.settings(),
                                    .wallClock = model.wallClock(),
                                    .clock = PageClock{model.clock(), model.executor()}},
                 .listeningHistory = {.userData = model.userData(),
                                      .host = host,
                                      .openPreferences = std::move(openPreferences)}};
}

// The handle that spawn returns is dropped, so nothing here waits for the outcome or can cancel
// it, and two calls start two tasks.
void AppContentPane::requestAuthorization() { async::spawn(model_.executor(), model_.requestAuthorization()); }

void AppContentPane::retryPage(const PageLoad& load) { async::spawn(model_.executor(), model_.retryPage(load)); }

void AppContentPane::refreshAccess() { async::spawn(model_.executor(), model_.refreshAccess()); }

}  // namespace lorvane
