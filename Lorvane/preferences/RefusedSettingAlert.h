// RefusedSettingAlert: Settings' own alert for a change asked for there that could not be kept. It
// stands over the Settings window, where the user acted, so the window manager never raises the
// main window over it; its text names the setting and what was refused above the error's message.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QMessageBox>
#include <QObject>
#include <QWidget>

#include "Lorvane/state/RefusedSetting.h"
#include "Lorvane/views/SessionErrorAlert.h"

namespace lorvane {

class PreferencesHost;

class RefusedSettingAlert final : public QObject {
    Q_OBJECT
public:
    // `owner` is the preferences view; the alert stands over its window.
    RefusedSettingAlert(PreferencesHost& host, QWidget& owner);
    ~RefusedSettingAlert() override;

    // Shows, changes or drops the alert as the host's message is. A refusal that comes while
    // Settings is not on screen is left to the main window's alert.
    void refresh();
    QMessageBox* alert() const { return alert_.alert(); }

    // What was refused, in the setting's own name: "“Send future likes to Apple Music” stays off:
    // turning it on could not be saved."
    static QString sentence(const RefusedSetting& refused);

private:
    PreferencesHost& host_;
    QWidget& owner_;
    SessionErrorAlert alert_;
};

}  // namespace lorvane
