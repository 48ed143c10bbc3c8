// Open-at-login row.
#include "TamselUI/OpenAtLoginRow.h"

#include "TamselUI/Localized.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/SwitchToggle.h"

#include <QPointer>

namespace tamsel {

OpenAtLoginRow::OpenAtLoginRow(const QColor& color, LoginItem& item, QWidget* parent)
    : SettingRow(tr("Open at Login"), QStringLiteral("arrow.up.forward.app"),
                 new SwitchToggle(tr("Open at Login"), color, SwitchToggle::Size::small), parent) {
    bind(toggle(), item);
}

SwitchToggle* OpenAtLoginRow::toggle() const { return static_cast<SwitchToggle*>(control()); }

void OpenAtLoginRow::bind(SwitchToggle* toggle, LoginItem& item) {
    toggle->setChecked(item.enabled());
    QPointer<LoginItem> guarded(&item);
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle, guarded](bool checked) {
        if (guarded == nullptr) {
            return;
        }
        guarded->setEnabled(checked);
        toggle->setChecked(guarded->enabled());
    });
    QObject::connect(&item, &LoginItem::enabledChanged, toggle, &QAbstractButton::setChecked);
}

}  // namespace tamsel
