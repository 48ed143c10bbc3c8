// A window button read as a button, selected while it is drawn so.
#include "Lorvane/views/SessionButtonAccessible.h"

#include "Lorvane/views/SessionButton.h"

namespace lorvane {

SessionButtonAccessible::SessionButtonAccessible(SessionButton* button)
    : tamsel::ButtonAccessible(button) {}

QAccessibleInterface* SessionButtonAccessible::make(const QString&, QObject* object) {
    auto* button = qobject_cast<SessionButton*>(object);
    return button != nullptr ? new SessionButtonAccessible(button) : nullptr;
}

SessionButton* SessionButtonAccessible::sessionButton() const { return static_cast<SessionButton*>(widget()); }

// One that can be ticked reads as a check box, as Qt reads a checkable button.
QAccessible::Role SessionButtonAccessible::role() const {
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State SessionButtonAccessible::state() const {
    QAccessible::State state = tamsel::ButtonAccessible::state();
    state.selectable = sessionButton()->style() == SessionButton::Style::category ||
                       sessionButton()->style() == SessionButton::Style::navigation;
    state.selected = sessionButton()->isSelected();
    return state;
}

}  // namespace lorvane
