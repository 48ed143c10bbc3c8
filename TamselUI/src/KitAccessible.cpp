// The accessible faces of stored toggles, kit windows and disclosure buttons.
#include "TamselUI/KitAccessible.h"

#include "TamselUI/FixedWindow.h"
#include "TamselUI/PlainAccessible.h"
#include "TamselUI/StoredToggle.h"

#include <QAbstractButton>

namespace tamsel {
namespace {

constexpr const char* expandedProperty = "tamselExpanded";
constexpr const char* selectedProperty = "tamselSelected";

// A face made for `button` before it was marked is a plain button's: it goes, and the next
// reader to ask gets the kit's.
void forgetPlainFace(QAbstractButton& button) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&button);
        made != nullptr && !made->state().expandable && !made->state().selectable) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

// One of a set of buttons of which one is chosen: selectable, and selected while it is drawn so.
class ChoiceAccessible final : public ButtonAccessible {
public:
    using ButtonAccessible::ButtonAccessible;

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state = ButtonAccessible::state();
        state.selectable = true;
        state.selected = widget()->property(selectedProperty).toBool();
        return state;
    }
};

// A disclosure button reads as a button that can be expanded, and is while its part shows.
class DisclosureAccessible final : public ButtonAccessible {
public:
    using ButtonAccessible::ButtonAccessible;

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override {
        QAccessible::State state = ButtonAccessible::state();
        state.expandable = true;
        state.expanded = widget()->property(expandedProperty).toBool();
        state.collapsed = !state.expanded;
        return state;
    }
};

// A stored toggle's state is read from the button; its toggle and press are a click, the road the
// pointer and the keys take.
class StoredToggleAccessible final : public ButtonAccessible {
public:
    StoredToggleAccessible(QAbstractButton* button, const StoredToggle& toggle)
        : ButtonAccessible(button), toggle_(toggle) {}

    QAccessible::Role role() const override {
        return button()->isCheckable() ? toggle_.storedToggleRole() : QAccessible::Button;
    }

private:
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
    if (auto* window = qobject_cast<FixedNativeWindow*>(object)) return new WidgetAccessible(window, QAccessible::Window);
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button != nullptr && button->property(expandedProperty).isValid()) return new DisclosureAccessible(button);
    if (button != nullptr && button->property(selectedProperty).isValid()) return new ChoiceAccessible(button);
    const auto* toggle = dynamic_cast<const StoredToggle*>(object);
    return button != nullptr && toggle != nullptr ? new StoredToggleAccessible(button, *toggle) : nullptr;
}

}  // namespace tamsel
