// The preferences' view of the application model: its access, maintenance and message state, the
// cache figures and the settings and maintenance actions, with one change signal over them all.
#pragma once

#include "Lorvane/preferences/PreferencesHost.h"

namespace lorvane {

class AppModel;

class AppModelPreferencesHost final : public PreferencesHost {
    Q_OBJECT
public:
    explicit AppModelPreferencesHost(AppModel& model, QObject* parent = nullptr);

    bool isAuthorized() const override;
    bool isMaintainingData() const override;
    bool isSampleMode() const override;
    bool isSandboxValidation() const override;
    std::optional<std::string> errorMessage() const override;
    std::optional<std::string> statusMessage() const override;
    CacheMetrics preferenceMetrics() const override;

    void loadSettings() override;
    void refreshPreferenceMetrics() override;
    void changeSettings(const AppSettings& settings) override;
    void setBackground(AppBackground background) override;
    void setContributesToListeningHistory(bool contributes) override;
    void dismissListeningHistoryNotice() override;
    void clearErrorMessage() override;
    void clearCaches() override;
    void clearCatalogCache() override;
    void clearImageCache() override;
    bool resetAllData(const std::string& confirmation) override;
    void startLibrarySync() override;

private:
    AppModel& model_;
};

}  // namespace lorvane
