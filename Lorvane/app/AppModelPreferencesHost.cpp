// The application model behind the preferences.
#include "Lorvane/app/AppModelPreferencesHost.h"

#include "Lorvane/app/AppModel.h"
#include "LorvaneAsync/LorvaneAsync.h"

namespace lorvane {

AppModelPreferencesHost::AppModelPreferencesHost(AppModel& model, QObject* parent)
    : PreferencesHost(parent), model_(model) {
    for (auto signal : {&AppModel::isAuthorizedChanged, &AppModel::errorMessageChanged, &AppModel::statusMessageChanged,
                        &AppModel::preferenceMetricsChanged, &AppModel::isMaintainingDataChanged}) {
        connect(&model_, signal, this, &PreferencesHost::changed);
    }
}

bool AppModelPreferencesHost::isAuthorized() const { return model_.isAuthorized(); }
bool AppModelPreferencesHost::isMaintainingData() const { return model_.isMaintainingData(); }
bool AppModelPreferencesHost::isSampleMode() const { return model_.isSampleMode(); }
bool AppModelPreferencesHost::isSandboxValidation() const {
    return model_.executionProfile() == LorvaneExecutionProfile::sandboxValidation;
}
std::optional<std::string> AppModelPreferencesHost::errorMessage() const { return model_.errorMessage(); }
std::optional<std::string> AppModelPreferencesHost::statusMessage() const { return model_.statusMessage(); }
CacheMetrics AppModelPreferencesHost::preferenceMetrics() const { return model_.preferenceMetrics(); }

void AppModelPreferencesHost::loadSettings() { model_.loadSettings(); }
void AppModelPreferencesHost::refreshPreferenceMetrics() { model_.refreshPreferenceMetrics(); }
void AppModelPreferencesHost::changeSettings(const AppSettings& settings) { model_.changeSettings(settings); }
void AppModelPreferencesHost::setBackground(AppBackground background) { model_.setBackground(background); }
void AppModelPreferencesHost::setContributesToListeningHistory(bool contributes) {
    model_.setContributesToListeningHistory(contributes);
}
void AppModelPreferencesHost::dismissListeningHistoryNotice() { model_.dismissListeningHistoryNotice(); }
void AppModelPreferencesHost::clearErrorMessage() { model_.clearErrorMessage(); }
void AppModelPreferencesHost::clearCaches() { async::spawn(model_.executor(), model_.clearCaches()); }
void AppModelPreferencesHost::clearCatalogCache() { async::spawn(model_.executor(), model_.clearCatalogCache()); }
void AppModelPreferencesHost::clearImageCache() { model_.clearImageCache(); }
bool AppModelPreferencesHost::resetAllData(const std::string& confirmation) { return model_.resetAllData(confirmation); }
void AppModelPreferencesHost::startLibrarySync() { async::spawn(model_.executor(), model_.library().sync()); }

}  // namespace lorvane
