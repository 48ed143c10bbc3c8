// The preferences' side of the application: its state read, its actions started.
#include "Lorvane/preferences/PreferencesHost.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Puts one narrow front before the application's parts: reads go to the application state at the
// moment of asking, and actions go to the settings, maintenance or library part. No value is
// cached here. The change signals of access and state are joined into one, which does not say what
// changed, so a listener reads again whatever it shows. Long work is started as a task on the
// executor and its progress is seen through the state, while the other actions are called
// directly.
PreferencesHost::PreferencesHost(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {
    connect(&parts_.state.access(), &AccessState::isAuthorizedChanged, this, &PreferencesHost::changed);
    // The listed signals share one type, as the braces require; the access signal belongs to
    // another class and is connected on its own.
    for (auto signal : {&AppState::errorMessageChanged, &AppState::statusMessageChanged,
                        &AppState::preferenceMetricsChanged, &AppState::isMaintainingDataChanged}) {
        connect(&parts_.state, signal, this, &PreferencesHost::changed);
    }
}

bool PreferencesHost::isAuthorized() const { return parts_.state.access().isAuthorized(); }
bool PreferencesHost::isMaintainingData() const { return parts_.state.isMaintainingData(); }
bool PreferencesHost::isSampleMode() const { return parts_.state.access().isSampleMode(); }
std::optional<std::string> PreferencesHost::errorMessage() const { return parts_.state.errorMessage(); }
const std::optional<RefusedSetting>& PreferencesHost::refusedSetting() const { return parts_.state.refusedSetting(); }
void PreferencesHost::handRefusedSettingToMainWindow() { parts_.state.handRefusedSettingToMainWindow(); }
std::optional<std::string> PreferencesHost::statusMessage() const { return parts_.state.statusMessage(); }
CacheMetrics PreferencesHost::preferenceMetrics() const { return parts_.state.preferenceMetrics(); }

void PreferencesHost::loadSettings() { parts_.settings.loadSettings(); }
void PreferencesHost::refreshPreferenceMetrics() { parts_.maintenance.refreshPreferenceMetrics(); }
// Changes asked for here: a refusal is told in Settings.
void PreferencesHost::changeSettings(const AppSettings& settings) {
    parts_.settings.changeSettings(settings, SettingsActions::AskedIn::settings);
}
void PreferencesHost::setBackground(AppBackground background) {
    parts_.settings.setBackground(background, SettingsActions::AskedIn::settings);
}
void PreferencesHost::setContributesToListeningHistory(bool contributes) {
    parts_.settings.setContributesToListeningHistory(contributes, SettingsActions::AskedIn::settings);
}
void PreferencesHost::dismissListeningHistoryNotice() { parts_.settings.dismissListeningHistoryNotice(); }
void PreferencesHost::clearErrorMessage() { parts_.state.clearErrorMessage(); }
// Returns without waiting for the clearing, so the figures may still be the old ones right after
// the call.
void PreferencesHost::clearCaches() { async::spawn(parts_.executor, parts_.maintenance.clearCaches()); }
void PreferencesHost::clearCatalogCache() { async::spawn(parts_.executor, parts_.maintenance.clearCatalogCache()); }
void PreferencesHost::clearImageCache() { parts_.maintenance.clearImageCache(); }
// Passes the typed confirmation on unchecked; the maintenance part judges it, and its answer is
// returned as it is.
bool PreferencesHost::resetAllData(const std::string& confirmation) {
    return parts_.maintenance.resetAllData(confirmation);
}
void PreferencesHost::startLibrarySync() { async::spawn(parts_.executor, parts_.library.sync()); }

}  // namespace lorvane
