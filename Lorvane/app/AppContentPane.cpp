// The content pane's actions as tasks of the application model.
#include "Lorvane/app/AppContentPane.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

void AppContentPane::requestAuthorization() { async::spawn(model_.executor(), model_.requestAuthorization()); }

void AppContentPane::retryPage(const PageLoad& load) { async::spawn(model_.executor(), model_.retryPage(load)); }

void AppContentPane::refreshAccess() { async::spawn(model_.executor(), model_.refreshAccess()); }

}  // namespace lorvane
