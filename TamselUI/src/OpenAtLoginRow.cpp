// Open-at-login row.
#include "TamselUI/OpenAtLoginRow.h"

#include "TamselUI/Localized.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/SwitchToggle.h"

#include <QPointer>

namespace tamsel {

// Builds a setting row around a small switch and ties it to the login item both ways: a click
// changes the item, and enabledChanged moves the switch.
OpenAtLoginRow::OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent)
    : SettingRow(tr("Open at Login"), QStringLiteral("arrow.up.forward.app"),
                 new SwitchToggle(tr("Open at Login"), color, SwitchToggle::Size::small), parent) {
    bind(toggle(), item);
}

// The cast holds only while control() returns the switch that the constructor passed to
// SettingRow.
SwitchToggle* OpenAtLoginRow::toggle() const { return static_cast<SwitchToggle*>(control()); }

void OpenAtLoginRow::bind(SwitchToggle* toggle, LoginItem& item) {
    toggle->setChecked(item.enabled());
    QPointer<LoginItem> guarded(&item);
    // The switch still shows the login item's state: the click asks for the other one.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle, guarded] {
        if (guarded == nullptr) {
            return;
        }
        guarded->setEnabled(!toggle->isChecked());
        // A failed change leaves the state as it was and sends no signal, so the switch is set
        // from the item directly.
        toggle->setChecked(guarded->enabled());
    });
    QObject::connect(&item, &LoginItem::enabledChanged, toggle, &QAbstractButton::setChecked);
}

}  // namespace tamsel
