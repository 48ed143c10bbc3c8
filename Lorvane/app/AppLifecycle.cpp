// The launch steps: start, then bring the library in (the window has no import card yet).
#include "Lorvane/app/AppLifecycle.h"

namespace lorvane {

async::Task<void> AppLifecycle::launch() {
    co_await model_.start();
    if (!model_.isAuthorized() || !model_.userData().settingsLoaded()) co_return;
    Library& library = model_.library();
    if (!library.hasImportedLibrary()) {
        library.startImport();
    } else if (model_.userData().settings().importLibrary) {
        co_await library.sync();
    }
}

}  // namespace lorvane
