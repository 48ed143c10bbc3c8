// The preferences' composition.
#include "Lorvane/app/AppPreferences.h"

#include "Lorvane/app/AppModel.h"
#include "Lorvane/views/SessionTheme.h"
#include "Platform/cloud/CloudFolder.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace lorvane {

namespace {

// Assembles the preferences from the application model and puts them on a window.
// preferencesHostParts gathers the models and flags the host works from; the constructor builds
// the host from them and gives it, with the shared navigation, to the opener; attach then takes
// the settings command from the opener and keeps the window's theme on the stored background.
std::optional<std::string> syncFolderOf(const AppModel& model) {
    const auto folder = platform::CloudFolder::configured(model.container().preferences, model.processEnvironment());
    return folder ? std::optional(folder->string()) : std::nullopt;
}

}  // namespace

// syncFolder is the configured path as text, while syncs tells whether the model itself has a
// folder. They come from separate questions, so neither may be derived from the other.
PreferencesHost::Parts preferencesHostParts(AppModel& model) {
    return PreferencesHost::Parts{.state = model.state(),
                                  .settings = model.settings(),
                                  .maintenance = model.maintenance(),
                                  .library = model.library(),
                                  .executor = model.executor(),
                                  .sandboxValidation =
                                      model.executionProfile() == LorvaneExecutionProfile::sandboxValidation,
                                  .demo = model.isDemo(),
                                  .syncFolder = syncFolderOf(model),
                                  .syncs = model.syncFolder().has_value()};
}

AppPreferences::AppPreferences(AppModel& model, QObject* parent)
    : QObject(parent),
      model_(model),
      host_(preferencesHostParts(model)),
      opener_(PreferencesParts{host_, model.userData(), model.library(), model.taste(), model.wallClock(), navigation_}) {}

void AppPreferences::attach(QWidget* window) {
    command_ = opener_.makeCommand(window);
    window->addAction(command_);
    QPointer<QWidget> target(window);
    const auto theme = [this, target] {
        if (target != nullptr) SessionTheme::apply(target, model_.userData().settings().background);
    };
    // The window is the connection's context, so Qt drops the connection when the window is
    // destroyed.
    connect(&model_.userData(), &UserData::settingsChanged, target, theme);
    // The signal reports later changes only, so the background already stored is applied here.
    theme();
}

}  // namespace lorvane
