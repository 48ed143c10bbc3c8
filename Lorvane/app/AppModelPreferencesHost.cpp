// The application model behind the preferences.
#include "Lorvane/app/AppModelPreferencesHost.h"

#include "Lorvane/app/AppModel.h"
#include "LorvaneAsync/LorvaneAsync.h"

namespace lorvane {

// Passes the preferences' reads and actions on to the application model and merges the model's
// change signals into one. Reads go to the model each time and no copy is kept, so a listener asks
// again after a change. Coroutine actions are spawned on the model's executor, and their outcome
// comes back through the same state. The model is held by reference and must outlive this object.
AppModelPreferencesHost::AppModelPreferencesHost(AppModel& model, QObject* parent)
    : PreferencesHost(parent), model_(model) {
    connect(&model_.access(), &AccessState::isAuthorizedChanged, this, &PreferencesHost::changed);
    // A braced list in a range-for needs elements of one type, so a signal of another class or
    // signature cannot join it; the AccessState signal is therefore connected on its own.
    for (auto signal : {&AppState::errorMessageChanged, &AppState::statusMessageChanged,
                        &AppState::preferenceMetricsChanged, &AppState::isMaintainingDataChanged}) {
        connect(&model_.state(), signal, this, &PreferencesHost::changed);
    }
}

bool AppModelPreferencesHost::isAuthorized() const { return model_.access().isAuthorized(); }
bool AppModelPreferencesHost::isMaintainingData() const { return model_.state().isMaintainingData(); }
bool AppModelPreferencesHost::isSampleMode() const { return model_.access().isSampleMode(); }
bool AppModelPreferencesHost::isSandboxValidation() const {
    return model_.executionProfile() == LorvaneExecutionProfile::sandboxValidation;
}
std::optional<std::string> AppModelPreferencesHost::errorMessage() const { return model_.state().errorMessage(); }
std::optional<std::string> AppModelPreferencesHost::statusMessage() const { return model_.state().statusMessage(); }
CacheMetrics AppModelPreferencesHost::preferenceMetrics() const { return model_.state().preferenceMetrics(); }

void AppModelPreferencesHost::loadSettings() { model_.loadSettings(); }
void AppModelPreferencesHost::refreshPreferenceMetrics() { model_.refreshPreferenceMetrics(); }
void AppModelPreferencesHost::changeSettings(const AppSettings& settings) { model_.changeSettings(settings); }
void AppModelPreferencesHost::setBackground(AppBackground background) { model_.setBackground(background); }
void AppModelPreferencesHost::setContributesToListeningHistory(bool contributes) {
    model_.setContributesToListeningHistory(contributes);
}
void AppModelPreferencesHost::dismissListeningHistoryNotice() { model_.dismissListeningHistoryNotice(); }
void AppModelPreferencesHost::clearErrorMessage() { model_.state().clearErrorMessage(); }
// The handle is not kept, so the preferences cannot cancel the clearing; they learn of its end
// from the status or error message.
void AppModelPreferencesHost::clearCaches() { async::spawn(model_.executor(), model_.clearCaches()); }
void AppModelPreferencesHost::clearCatalogCache() { async::spawn(model_.executor(), model_.clearCatalogCache()); }
void AppModelPreferencesHost::clearImageCache() { model_.clearImageCache(); }
// Runs directly, so the caller gets the result at once: false for a wrong confirmation, a refusal
// or a failure.
bool AppModelPreferencesHost::resetAllData(const std::string& confirmation) { return model_.resetAllData(confirmation); }
void AppModelPreferencesHost::startLibrarySync() { async::spawn(model_.executor(), model_.library().sync()); }

}  // namespace lorvane
