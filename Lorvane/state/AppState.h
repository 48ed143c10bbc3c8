// AppState: what the window shows of the application as a whole (the error and status lines,
// Apple Music access, the maintenance flags and cache figures) with a change signal for each,
// and the one error sink every model reports to. The composition root builds it and hands it on.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/state/RefusedSetting.h"
#include "Lorvane/storage/ErrorSink.h"
#include "Lorvane/storage/StatusLine.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/LogSink.h"

namespace lorvane {

class AppState final : public QObject, public ErrorSink, public StatusLine {
    Q_OBJECT

public:
    // A refused request is logged to logSink before its alert is shown.
    AppState(bool sampleMode, std::shared_ptr<LogSink> logSink, QObject* parent = nullptr);

    AccessState& access() { return access_; }
    const AccessState& access() const { return access_; }

    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    // The setting whose change in Settings the error message refuses: Settings, where the user
    // acted, tells it; none for an error the main window tells.
    const std::optional<RefusedSetting>& refusedSetting() const { return refusedSetting_; }
    const std::optional<std::string>& statusMessage() const override { return statusMessage_; }
    const CacheMetrics& preferenceMetrics() const { return preferenceMetrics_; }
    bool isMaintainingData() const { return isMaintainingData_; }
    // Whether the launch has settled if the library refreshes now (a refresh counts once it has
    // ended). Until then a block that the refresh would hide stays hidden, so it never shows for
    // a moment and then leaves from under the pointer. Sample mode refreshes nothing.
    bool isLaunchSyncSettled() const { return isLaunchSyncSettled_; }

    // An error's own description, or the fixed text of a refused or undescribed failure.
    void presentError(std::exception_ptr error) override;
    void presentError(const std::exception& error);
    // The error's message, as presentError gives it, for a change asked for in Settings.
    void presentRefusedSetting(std::exception_ptr error, RefusedSetting refused);
    // The message stays, told by the main window: Settings is not on screen to tell it.
    void handRefusedSettingToMainWindow();
    // Any other message is the main window's to tell.
    void setErrorMessage(std::optional<std::string> message);
    void clearErrorMessage();
    // Why nothing plays: the sentence of the current music access.
    void explainAccess();
    void setStatusMessage(std::optional<std::string> message) override;
    // Told on every call: the preferences pane asks for the figures again when it opens.
    void setPreferenceMetrics(CacheMetrics metrics);
    void setIsMaintainingData(bool maintaining);
    void setLaunchSyncSettled(bool settled);

signals:
    void errorMessageChanged();
    void statusMessageChanged();
    void preferenceMetricsChanged();
    void isMaintainingDataChanged();
    void isLaunchSyncSettledChanged();

private:
    AccessState access_;
    std::shared_ptr<LogSink> logSink_;
    std::optional<std::string> errorMessage_;
    std::optional<RefusedSetting> refusedSetting_;
    std::optional<std::string> statusMessage_;
    CacheMetrics preferenceMetrics_;
    bool isMaintainingData_ = false;
    bool isLaunchSyncSettled_ = false;
};

}  // namespace lorvane
