// The launch steps: the update check, start, then bring the library in (the window has no import
// card yet), a refresh of one imported before ending without news; the activation steps with the
// update check.
#include "Lorvane/app/AppLifecycle.h"

#include "Lorvane/access/LibraryText.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"

namespace lorvane {

async::Task<void> AppLifecycle::launch() {
    // Returns at once: the check runs as a task of its own and never holds up the start.
    if (updates_) updates_->checkIfDue();
    co_await model_.start();
    AppState& state = model_.state();
    if (!model_.access().isAuthorized() || !model_.userData().settingsLoaded()) {
        state.setLaunchSyncSettled(true);
        co_return;
    }
    Library& library = model_.library();
    if (!library.hasImportedLibrary()) {
        library.startImport();
    } else if (model_.userData().settings().importLibrary) {
        // Settled only once the refresh has ended: the refresh marks itself as syncing a turn
        // after it is asked for, and what it hides must not show in between.
        co_await library.sync();
        endQuietly(library.importStatus());
    }
    state.setLaunchSyncSettled(true);
}

void AppLifecycle::endQuietly(const LibraryImportStatus& refreshed) {
    const LibraryImportPresentation::LaunchRefreshEnd end = LibraryImportPresentation::afterLaunchRefresh(refreshed);
    if (end.clearsStatusLine) {
        const auto* completed = std::get_if<LibraryImportStatus::Completed>(&refreshed.value());
        AppState& state = model_.state();
        // Only the refresh's own line: whatever replaced it meanwhile stays.
        if (completed && state.statusMessage() == LibraryText::libraryUpdated(completed->totals)) {
            state.setStatusMessage(std::nullopt);
        }
    }
    model_.library().setImportStatus(end.status);
}

void AppLifecycle::activate() {
    model_.activationSteps();
    if (updates_) updates_->checkIfDue();
}

}  // namespace lorvane
