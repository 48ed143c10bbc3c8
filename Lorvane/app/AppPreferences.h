// The preferences as the composition root assembles them: the application model's side of them,
// the shared pane selection and the opener of the one window, with the "Settings…" command
// (Ctrl+,) put on a window, which also takes the chosen background's accent.
#pragma once

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/preferences/PreferencesNavigation.h"
#include "Lorvane/preferences/PreferencesOpener.h"

#include <QObject>

namespace lorvane {

class AppModel;

// The preferences' parts as the application's model holds them, for every view that hosts them.
PreferencesHost::Parts preferencesHostParts(AppModel& model);

class AppPreferences final : public QObject {
    Q_OBJECT
public:
    explicit AppPreferences(AppModel& model, QObject* parent = nullptr);

    // Adds the settings command to `window` and keeps its theme on the stored background.
    void attach(QWidget* window);

    PreferencesHost& host() { return host_; }
    PreferencesNavigation& navigation() { return navigation_; }
    PreferencesOpener& opener() { return opener_; }
    QAction* command() const { return command_; }

private:
    AppModel& model_;
    PreferencesHost host_;
    PreferencesNavigation navigation_;
    PreferencesOpener opener_;
    QAction* command_ = nullptr;
};

}  // namespace lorvane
