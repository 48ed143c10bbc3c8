// The accessible faces of stored toggles, kit windows and disclosure buttons.
#include "TamselUI/KitAccessible.h"

#include "TamselUI/FixedWindow.h"
#include "TamselUI/StoredToggle.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace tamsel {
namespace {

constexpr const char* expandedProperty = "tamselExpanded";
constexpr const char* selectedProperty = "tamselSelected";

// A face Qt made for `button` before it was marked is a plain button's: it goes, and the next
// reader to ask gets the kit's.
void forgetPlainFace(QAbstractButton& button) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&button);
        made != nullptr && !made->state().expandable && !made->state().selectable) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

// A kit button whose press is a click: the road the pointer and the keys take.
class ClickedButtonAccessible : public QAccessibleWidget {
public:
    explicit ClickedButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// One of a set of buttons of which one is chosen: selectable, and selected while it is drawn so.
class ChoiceAccessible final : public ClickedButtonAccessible {
public:
    using ClickedButtonAccessible::ClickedButtonAccessible;

    QAccessible::State state() const override {
        QAccessible::State state = ClickedButtonAccessible::state();
        state.selectable = true;
        state.selected = widget()->property(selectedProperty).toBool();
        return state;
    }
};

// A disclosure button reads as a button that can be expanded, and is while its part shows.
class DisclosureAccessible final : public ClickedButtonAccessible {
public:
    using ClickedButtonAccessible::ClickedButtonAccessible;

    QAccessible::State state() const override {
        QAccessible::State state = ClickedButtonAccessible::state();
        state.expandable = true;
        state.expanded = widget()->property(expandedProperty).toBool();
        state.collapsed = !state.expanded;
        return state;
    }
};

// A stored toggle's state is read from the button; its toggle and press are a click, the road the
// pointer and the keys take.
class StoredToggleAccessible final : public QAccessibleWidget {
public:
    StoredToggleAccessible(QAbstractButton* button, const StoredToggle& toggle)
        : QAccessibleWidget(button, QAccessible::Button), toggle_(toggle) {}

    QAccessible::Role role() const override {
        return button()->isCheckable() ? toggle_.storedToggleRole() : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString shown = button()->text();
            shown.remove(QLatin1Char('&'));
            if (!shown.isEmpty()) return shown;
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    const StoredToggle& toggle_;
};

// Marks `button` with `value` under `property`; whether a reader is to be told of a change (a
// first mark only makes the kit's face the one readers get).
bool mark(QAbstractButton& button, const char* property, bool value) {
    const QVariant was = button.property(property);
    button.setProperty(property, value);
    if (!was.isValid()) {
        forgetPlainFace(button);
        return false;
    }
    return was.toBool() != value;
}

}  // namespace

void KitAccessible::install() { QAccessible::installFactory(&KitAccessible::make); }

void KitAccessible::setExpanded(QAbstractButton& button, bool expanded) {
    if (!mark(button, expandedProperty, expanded)) return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(&button, changed);
    QAccessible::updateAccessibility(&event);
}

void KitAccessible::setSelected(QAbstractButton& button, bool selected) {
    if (!mark(button, selectedProperty, selected)) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&button, changed);
    QAccessible::updateAccessibility(&event);
    // Qt's bridge to Linux readers passes no change of selected on: the choice is news of the
    // selection, naming the one chosen.
    if (selected) {
        QAccessibleEvent chosen(&button, QAccessible::SelectionAdd);
        QAccessible::updateAccessibility(&chosen);
    }
}

QAccessibleInterface* KitAccessible::make(const QString&, QObject* object) {
    if (auto* window = qobject_cast<FixedNativeWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button != nullptr && button->property(expandedProperty).isValid()) return new DisclosureAccessible(button);
    if (button != nullptr && button->property(selectedProperty).isValid()) return new ChoiceAccessible(button);
    const auto* toggle = dynamic_cast<const StoredToggle*>(object);
    return button != nullptr && toggle != nullptr ? new StoredToggleAccessible(button, *toggle) : nullptr;
}

}  // namespace tamsel
