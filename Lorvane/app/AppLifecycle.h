// AppLifecycle: the steps the application entry runs against the model: at launch once the window
// shows, each time the application becomes active again, and when it is about to quit; the update
// checker, when the launch has one, is asked at launch and on each activation.
#pragma once

#include "Lorvane/app/AppModel.h"
#include "LorvaneAsync/Task.h"
#include "TamselCommerceUpdates/UpdateChecker.h"

namespace lorvane {

class AppLifecycle {
public:
    // updates: none in a snapshot run; it outlives the lifecycle when given.
    explicit AppLifecycle(AppModel& model, tamsel::UpdateChecker* updates = nullptr)
        : model_(model), updates_(updates) {}

    // The update check when one is due, which runs beside the rest; the start sequence; then the
    // library import the window's import card would start: the first one when none has run yet,
    // else the refresh of an imported library.
    async::Task<void> launch();
    void activate();
    void terminate() { model_.terminationSteps(); }

private:
    // The launch's own refresh has ended: it shows only what went wrong.
    void endQuietly(const LibraryImportStatus& refreshed);

    AppModel& model_;
    tamsel::UpdateChecker* updates_;
};

}  // namespace lorvane
