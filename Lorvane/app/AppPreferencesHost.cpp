// The application state and actions behind the preferences.
#include "Lorvane/app/AppPreferencesHost.h"

#include "Lorvane/app/AppModel.h"

#include "LorvaneAsync/LorvaneAsync.h"
#include "Platform/cloud/CloudFolder.h"

namespace lorvane {

namespace {

// Backs the preferences with the application's state and actions. Reads go to AppState, to its
// access state or to the values fixed in Parts, and actions go to the settings, maintenance,
// library or state objects, three of them as tasks on the executor. The constructor ties the
// state's signals to the one changed signal, after which a view can read the getters again.
std::optional<std::string> syncFolderOf(const AppModel& model) {
    const auto folder = platform::CloudFolder::configured(model.container().preferences, model.processEnvironment());
    return folder ? std::optional(folder->string()) : std::nullopt;
}

}  // namespace

// The two flags and the sync folder's path are read at this moment, and the rest are references
// into the model. A folder configured later therefore does not show in a host that is already
// built.
AppPreferencesHost::Parts AppPreferencesHost::partsOf(AppModel& model) {
    return Parts{.state = model.state(),
                 .settings = model.settings(),
                 .maintenance = model.maintenance(),
                 .library = model.library(),
                 .executor = model.executor(),
                 .sandboxValidation = model.executionProfile() == LorvaneExecutionProfile::sandboxValidation,
                 .demo = model.isDemo(),
                 .syncFolder = syncFolderOf(model)};
}

// Copying Parts copies its references, so parts_ still names the model's own objects and the
// connections below are made to those.
AppPreferencesHost::AppPreferencesHost(Parts parts, QObject* parent) : PreferencesHost(parent), parts_(parts) {
    connect(&parts_.state.access(), &AccessState::isAuthorizedChanged, this, &PreferencesHost::changed);
    // A braced list in a range-for needs one element type, so a signal with other parameters needs
    // a connect of its own, as the access signal has above.
    for (auto signal : {&AppState::errorMessageChanged, &AppState::statusMessageChanged,
                        &AppState::preferenceMetricsChanged, &AppState::isMaintainingDataChanged}) {
        connect(&parts_.state, signal, this, &PreferencesHost::changed);
    }
}

bool AppPreferencesHost::isAuthorized() const { return parts_.state.access().isAuthorized(); }
bool AppPreferencesHost::isMaintainingData() const { return parts_.state.isMaintainingData(); }
bool AppPreferencesHost::isSampleMode() const { return parts_.state.access().isSampleMode(); }
bool AppPreferencesHost::isSandboxValidation() const { return parts_.sandboxValidation; }
bool AppPreferencesHost::isDemo() const { return parts_.demo; }
std::optional<std::string> AppPreferencesHost::syncFolder() const { return parts_.syncFolder; }
std::optional<std::string> AppPreferencesHost::errorMessage() const { return parts_.state.errorMessage(); }
std::optional<std::string> AppPreferencesHost::statusMessage() const { return parts_.state.statusMessage(); }
CacheMetrics AppPreferencesHost::preferenceMetrics() const { return parts_.state.preferenceMetrics(); }

void AppPreferencesHost::loadSettings() { parts_.settings.loadSettings(); }
void AppPreferencesHost::refreshPreferenceMetrics() { parts_.maintenance.refreshPreferenceMetrics(); }
void AppPreferencesHost::changeSettings(const AppSettings& settings) { parts_.settings.changeSettings(settings); }
void AppPreferencesHost::setBackground(AppBackground background) { parts_.settings.setBackground(background); }
void AppPreferencesHost::setContributesToListeningHistory(bool contributes) {
    parts_.settings.setContributesToListeningHistory(contributes);
}
void AppPreferencesHost::dismissListeningHistoryNotice() { parts_.settings.dismissListeningHistoryNotice(); }
void AppPreferencesHost::clearErrorMessage() { parts_.state.clearErrorMessage(); }
// The work is handed to the executor as a task and no outcome is returned here. What it changes
// among the watched values of AppState reaches the views through changed.
void AppPreferencesHost::clearCaches() { async::spawn(parts_.executor, parts_.maintenance.clearCaches()); }
void AppPreferencesHost::clearCatalogCache() { async::spawn(parts_.executor, parts_.maintenance.clearCatalogCache()); }
void AppPreferencesHost::clearImageCache() { parts_.maintenance.clearImageCache(); }
// DataMaintenance judges the confirmation text and its answer goes back unchanged; no rule about
// the text is kept here.
bool AppPreferencesHost::resetAllData(const std::string& confirmation) {
    return parts_.maintenance.resetAllData(confirmation);
}
void AppPreferencesHost::startLibrarySync() { async::spawn(parts_.executor, parts_.library.sync()); }

}  // namespace lorvane
