// The preferences' view of the application: the application state (access, maintenance, the
// message lines and the cache figures), the settings and maintenance actions and the library's
// import, with one change signal over them all.
#pragma once

#include "Lorvane/access/Library.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/state/DataMaintenance.h"
#include "Lorvane/state/SettingsActions.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

class AppModel;

class AppPreferencesHost final : public PreferencesHost {
    Q_OBJECT
public:
    // Every part outlives the host.
    struct Parts {
        AppState& state;
        SettingsActions& settings;
        DataMaintenance& maintenance;
        Library& library;
        async::Executor& executor;
        bool sandboxValidation = false;
        bool demo = false;
        std::optional<std::string> syncFolder{};
    };

    // The parts as the application's model holds them, for every view that hosts preferences.
    static Parts partsOf(AppModel& model);

    explicit AppPreferencesHost(Parts parts, QObject* parent = nullptr);

    bool isAuthorized() const override;
    bool isMaintainingData() const override;
    bool isSampleMode() const override;
    bool isDemo() const override;
    std::optional<std::string> syncFolder() const override;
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
    Parts parts_;
};

}  // namespace lorvane
