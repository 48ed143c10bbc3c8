// What the preferences need of the application beyond its sub-models: its access, maintenance and
// message state, the cache figures, and the settings and maintenance actions, read from the
// application state and its actions with one change signal over them all. The composition root
// gives the parts; the panes never see the application model itself.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QObject>

#include "Lorvane/access/Library.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/state/DataMaintenance.h"
#include "Lorvane/state/SettingsActions.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/AppSettings.h"

#include <optional>
#include <string>

namespace lorvane {

class PreferencesHost final : public QObject {
    Q_OBJECT
public:
    // Every part outlives the host.
    struct Parts {
        AppState& state;
        SettingsActions& settings;
        DataMaintenance& maintenance;
        Library& library;
        async::Executor& executor;
        // The sandbox-validation profile, where sharing with Apple Music is blocked.
        bool sandboxValidation = false;
        // The built-in demo catalog runs in place of an Apple Music account.
        bool demo = false;
        // The folder the user's file-sync tool carries between machines; none when none is chosen.
        std::optional<std::string> syncFolder{};
        // This run carries the user's data through that folder (the release build with an Apple
        // Music account): what is deleted here is deleted on the other computers too.
        bool syncs = false;
    };

    explicit PreferencesHost(Parts parts, QObject* parent = nullptr);

    bool isAuthorized() const;
    bool isMaintainingData() const;
    bool isSampleMode() const;
    bool isDemo() const { return parts_.demo; }
    std::optional<std::string> syncFolder() const { return parts_.syncFolder; }
    bool syncs() const { return parts_.syncs; }
    bool isSandboxValidation() const { return parts_.sandboxValidation; }
    std::optional<std::string> errorMessage() const;
    // The setting whose change here the error message refuses; Settings tells it in its alert.
    const std::optional<RefusedSetting>& refusedSetting() const;
    // Settings is not on screen: the main window tells the message.
    void handRefusedSettingToMainWindow();
    std::optional<std::string> statusMessage() const;
    CacheMetrics preferenceMetrics() const;

    void loadSettings();
    void refreshPreferenceMetrics();
    void changeSettings(const AppSettings& settings);
    void setBackground(AppBackground background);
    void setContributesToListeningHistory(bool contributes);
    void dismissListeningHistoryNotice();
    void clearErrorMessage();
    // Start the clearing in a task of their own; the maintenance flag covers it while it runs.
    void clearCaches();
    void clearCatalogCache();
    void clearImageCache();
    bool resetAllData(const std::string& confirmation);
    // Starts one library import in a task of its own, unless one runs.
    void startLibrarySync();

signals:
    // Any of the values above changed.
    void changed();

private:
    Parts parts_;
};

}  // namespace lorvane
