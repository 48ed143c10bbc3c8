// The refused setting's alert over the Settings window, and its sentence.
#include "Lorvane/preferences/RefusedSettingAlert.h"

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionAccentPalette.h"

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
    : QObject(&owner), host_(host), owner_(owner),
      // "OK" and a close by the system both clear the message; the refresh then finds no alert.
      alert_([this] { host_.clearErrorMessage(); }) {}

RefusedSettingAlert::~RefusedSettingAlert() = default;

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
        alert_.drop();
        return;
    }
    if (!owner_.window()->isVisible()) {
        // Nobody would see it here.
        host_.handRefusedSettingToMainWindow();
        return;
    }
    // The setting's sentence, then the error's own message as the main window's alert shows it,
    // in the same alert as the main window's, over this window.
    alert_.show(*owner_.window(), sentence(*refused) + QStringLiteral("\n\n") + QString::fromStdString(*message));
}

}  // namespace lorvane
