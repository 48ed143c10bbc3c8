// A menu's opening, told to a screen reader, and the item one opened by a key starts on.
#include "TamselUI/MenuAnnouncer.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QMenu>

namespace tamsel {

// Watches events to learn whether the last input was a key or a mouse press, and acts when a popup
// menu is shown. It reports focus on the menu first, then, for a menu opened by key, has
// chooseFirst() highlight an item.
bool MenuAnnouncer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        keyed_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        keyed_ = false;
        break;
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->isWindow()) {
            if (QAccessible::isActive()) {
                QAccessibleEvent focus(menu, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
            // An item that is already active is kept.
            if (keyed_ && menu->activeAction() == nullptr) chooseFirst(*menu);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MenuAnnouncer::chooseFirst(QMenu& menu) {
    QAction* first = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
        // A checked item wins over earlier ones: with A, B and checked C, C is chosen; without a
        // check, A.
        if (action->isChecked()) {
            first = action;
            break;
        }
        if (first == nullptr) first = action;
    }
    if (first != nullptr) menu.setActiveAction(first);
}

}  // namespace tamsel
