// A menu's opening, told to a screen reader.
#include "TamselUI/MenuAnnouncer.h"

#include <QAccessible>
#include <QEvent>
#include <QMenu>

namespace tamsel {

bool MenuAnnouncer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && QAccessible::isActive()) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->isWindow()) {
            QAccessibleEvent focus(menu, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tamsel
