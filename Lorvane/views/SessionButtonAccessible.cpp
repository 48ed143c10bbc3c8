// A window button read as a button, selected while it is drawn so.
#include "Lorvane/views/SessionButtonAccessible.h"

#include "Lorvane/views/SessionButton.h"

namespace lorvane {

SessionButtonAccessible::SessionButtonAccessible(SessionButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QAccessibleInterface* SessionButtonAccessible::make(const QString&, QObject* object) {
    auto* button = qobject_cast<SessionButton*>(object);
    return button != nullptr ? new SessionButtonAccessible(button) : nullptr;
}

SessionButton* SessionButtonAccessible::button() const { return static_cast<SessionButton*>(widget()); }

// One that can be ticked reads as a check box, as Qt reads a checkable button.
QAccessible::Role SessionButtonAccessible::role() const {
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QString SessionButtonAccessible::text(QAccessible::Text kind) const {
    // Named by its title where no name was given, as a plain button is.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        QString title = button()->text();
        title.remove(QLatin1Char('&'));
        return title;
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State SessionButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    state.selectable = button()->style() == SessionButton::Style::category ||
                       button()->style() == SessionButton::Style::navigation;
    state.selected = button()->isSelected();
    return state;
}

QStringList SessionButtonAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

void SessionButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() || actionName == toggleAction()) {
        if (widget()->isEnabled()) button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList SessionButtonAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace lorvane
