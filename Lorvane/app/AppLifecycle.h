// AppLifecycle: the steps the application entry runs against the model: at launch once the window
// shows, each time the application becomes active again, and when it is about to quit.
#pragma once

#include "Lorvane/app/AppModel.h"
#include "LorvaneAsync/Task.h"

namespace lorvane {

class AppLifecycle {
public:
    explicit AppLifecycle(AppModel& model) : model_(model) {}

    // The start sequence, then the library import the window's import card would start: the
    // first one when none has run yet, else the refresh of an imported library.
    async::Task<void> launch();
    void activate() { model_.activationSteps(); }
    void terminate() { model_.terminationSteps(); }

private:
    AppModel& model_;
};

}  // namespace lorvane
