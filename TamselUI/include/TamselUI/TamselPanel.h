// The kit's ready-made panel for a menu-bar style window: a header with the application's icon,
// name, status dot and on/off switch; the host's content; an update card while an update is on
// offer; and a footer with the privacy statements, the version line and round buttons for
// preferences, the getting-started guide and quitting.
#pragma once

#include "TamselUI/Binding.h"
#include "TamselUI/Environment.h"
#include "TamselUI/PanelStatus.h"
#include "TamselUI/TamselBrand.h"
#include "TamselUI/UpdateNotifier.h"

#include <QColor>
#include <QLabel>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace tamsel {

class ClampedText;
class LoginItem;
class PanelFooterButton;
class SampleUpdateNotifier;
class SwitchToggle;
class UpdateNotifierView;

class TamselPanel final : public KitWidget {
    Q_OBJECT
public:
    // The header dot: a status (coloured per appearance; the panel then has the brand backdrop
    // and tint) or a fixed colour (no backdrop, no tint of its own).
    using Dot = std::variant<PanelStatus, QColor>;

    struct Host {
        LoginItem* loginItem = nullptr;   // the application's one login item
        QStringList launchArguments;      // "--snapshot-update" shows the sample offer
        QString version;                  // the application's short version; "?" when empty
        std::function<void()> quit;       // asks the application to end
    };

    struct Parts {
        TamselBrand brand;
        QString status;
        Dot dot = PanelStatus::off;
        Binding<bool> isOn;
        QString privacy;
        QString privacySymbol;
        std::function<void()> showGuide;
        // Only with a status dot:
        std::function<void()> showPreferences;
        std::function<void(bool)> preferencesFocusChanged;
        bool refreshLoginItemOnAppear = true;
        bool isSwitchEnabled = true;
    };

    // The panel takes ownership of `content`. A colour dot drops the preferences button and
    // focus observer and always refreshes the login item and enables the switch.
    TamselPanel(Parts parts, Host host, QWidget* content, QWidget* parent = nullptr);

    static QString versionLine(const QString& version);

    QColor dotColor() const;
    bool hasBackdrop() const;
    std::optional<QColor> tint() const;
    SwitchToggle* headerSwitch() const { return switch_; }
    ClampedText* statusText() const { return status_; }
    QLabel* versionLabel() const { return version_; }
    PanelFooterButton* preferencesButton() const { return preferences_; }
    PanelFooterButton* guideButton() const { return guide_; }
    PanelFooterButton* quitButton() const { return quit_; }
    UpdateNotifierView* updateView() const { return updateView_; }
    UpdateNotifier* updateSource() const;

    void environmentChanged() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void syncSwitch();

    Parts parts_;
    Host host_;
    SampleUpdateNotifier* sampleUpdate_ = nullptr;
    SwitchToggle* switch_ = nullptr;
    QWidget* dot_ = nullptr;
    ClampedText* status_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* version_ = nullptr;
    PanelFooterButton* preferences_ = nullptr;
    PanelFooterButton* guide_ = nullptr;
    PanelFooterButton* quit_ = nullptr;
    UpdateNotifierView* updateView_ = nullptr;
};

}  // namespace tamsel
