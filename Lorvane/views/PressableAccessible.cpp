// A pressable widget read with its role, with the press action screen readers offer.
#include "Lorvane/views/PressableAccessible.h"

#include <QWidget>

namespace lorvane {

// Gives a widget that implements Pressable its accessible face: make detects the interface by
// dynamic_cast, and role, actions and presses are then passed to the widget on each call.
PressableAccessible::PressableAccessible(QWidget* widget, Pressable& pressable)
    : tamsel::WidgetAccessible(widget, pressable.pressableRole()), pressable_(pressable) {}

QAccessibleInterface* PressableAccessible::make(const QString&, QObject* object) {
    // The static_cast to QWidget below relies on this check.
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* pressable = dynamic_cast<Pressable*>(object);
    return pressable ? new PressableAccessible(static_cast<QWidget*>(object), *pressable) : nullptr;
}

QAccessible::Role PressableAccessible::role() const { return pressable_.pressableRole(); }

QStringList PressableAccessible::actionNames() const {
    return pressable_.canPress() ? QStringList{pressAction()} : QStringList{};
}

void PressableAccessible::doAction(const QString& actionName) {
    // Asked again at the press, since the widget may have stopped being pressable after the reader
    // fetched the action names.
    if (actionName == pressAction() && pressable_.canPress()) pressable_.press();
}

QStringList PressableAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace lorvane
