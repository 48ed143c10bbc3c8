// What the preferences need of the application beyond its sub-models: its access, maintenance and
// message state, the cache figures, and the settings and maintenance actions. The composition root
// provides it; the panes never see the application model itself.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QObject>

#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/AppSettings.h"

#include <optional>
#include <string>

namespace lorvane {

class PreferencesHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAuthorized() const = 0;
    virtual bool isMaintainingData() const = 0;
    virtual bool isSampleMode() const = 0;
    // The built-in demo catalog runs in place of an Apple Music account.
    virtual bool isDemo() const = 0;
    // The folder the user's file-sync tool carries between machines; none when none is chosen.
    virtual std::optional<std::string> syncFolder() const = 0;
    // The sandbox-validation profile, where sharing with Apple Music is blocked.
    virtual bool isSandboxValidation() const = 0;
    virtual std::optional<std::string> errorMessage() const = 0;
    virtual std::optional<std::string> statusMessage() const = 0;
    virtual CacheMetrics preferenceMetrics() const = 0;

    virtual void loadSettings() = 0;
    virtual void refreshPreferenceMetrics() = 0;
    virtual void changeSettings(const AppSettings& settings) = 0;
    virtual void setBackground(AppBackground background) = 0;
    virtual void setContributesToListeningHistory(bool contributes) = 0;
    virtual void dismissListeningHistoryNotice() = 0;
    virtual void clearErrorMessage() = 0;
    // Start the clearing in a task of their own; the maintenance flag covers it while it runs.
    virtual void clearCaches() = 0;
    virtual void clearCatalogCache() = 0;
    virtual void clearImageCache() = 0;
    virtual bool resetAllData(const std::string& confirmation) = 0;
    // Starts one library import in a task of its own, unless one runs.
    virtual void startLibrarySync() = 0;

signals:
    // Any of the values above changed.
    void changed();
};

}  // namespace lorvane
