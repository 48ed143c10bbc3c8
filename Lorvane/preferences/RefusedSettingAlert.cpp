// The refused setting's alert over the Settings window, and its sentence.
#include "Lorvane/preferences/RefusedSettingAlert.h"

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionAlert.h"

#include <QPushButton>

namespace lorvane {

namespace {

// The switch's title as its row in Settings shows it.
QString switchTitle(RefusedSetting::Setting setting) {
    using Setting = RefusedSetting::Setting;
    switch (setting) {
    case Setting::importLibrary: return tr("Import my Apple Music library");
    case Setting::syncLikes: return tr("Send future likes to Apple Music");
    case Setting::syncDislikes: return tr("Send future dislikes to Apple Music");
    case Setting::contributesToListeningHistory: return tr("Contribute to Apple Music listening history");
    case Setting::continuesWithStation: return tr("Keep going with a station");
    case Setting::background: break;
    }
    return tr("App background");
}

}  // namespace

RefusedSettingAlert::RefusedSettingAlert(PreferencesHost& host, QWidget& owner)
    : QObject(&owner), host_(host), owner_(owner) {}

RefusedSettingAlert::~RefusedSettingAlert() {
    if (alert_ != nullptr) {
        alert_->disconnect(this);
        delete alert_.data();
    }
}

QString RefusedSettingAlert::sentence(const RefusedSetting& refused) {
    if (refused.setting == RefusedSetting::Setting::background) {
        return tr("“%1” stays as it was: choosing “%2” could not be saved.")
            .arg(switchTitle(refused.setting), title(refused.background));
    }
    return refused.on ? tr("“%1” stays off: turning it on could not be saved.").arg(switchTitle(refused.setting))
                      : tr("“%1” stays on: turning it off could not be saved.").arg(switchTitle(refused.setting));
}

void RefusedSettingAlert::refresh() {
    const std::optional<RefusedSetting>& refused = host_.refusedSetting();
    const std::optional<std::string> message = host_.errorMessage();
    if (!refused || !message) {
        if (alert_ != nullptr) {
            QMessageBox* alert = alert_;
            alert_ = nullptr;
            alert->disconnect(this);
            alert->close();
            alert->deleteLater();
        }
        return;
    }
    if (!owner_.window()->isVisible()) {
        // Nobody would see it here.
        host_.handRefusedSettingToMainWindow();
        return;
    }
    // The setting's sentence, then the error's own message as the main window's alert shows it.
    const QString text = sentence(*refused) + QStringLiteral("\n\n") + QString::fromStdString(*message);
    if (alert_ != nullptr) {
        alert_->setInformativeText(text);
        return;
    }
    // The same alert as the main window's, over this window.
    alert_ = new QMessageBox(QMessageBox::Warning, tr("Something went wrong"), tr("Something went wrong"),
                             QMessageBox::Ok, owner_.window());
    SessionAlert::style(*alert_);
    alert_->setDefaultButton(QMessageBox::Ok);
    alert_->setEscapeButton(QMessageBox::Ok);
    // "OK" and a close by the system both clear the message; the refresh then finds no alert.
    connect(alert_.data(), &QDialog::finished, this, [this] {
        if (alert_ != nullptr) {
            alert_->deleteLater();
            alert_ = nullptr;
        }
        host_.clearErrorMessage();
    });
    alert_->setInformativeText(text);
    alert_->open();
    alert_->activateWindow();
    alert_->button(QMessageBox::Ok)->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace lorvane
