// The accessible faces of stored toggles and kit windows.
#include "TamselUI/KitAccessible.h"

#include "TamselUI/FixedWindow.h"
#include "TamselUI/StoredToggle.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace tamsel {
namespace {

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

}  // namespace

void KitAccessible::install() { QAccessible::installFactory(&KitAccessible::make); }

QAccessibleInterface* KitAccessible::make(const QString&, QObject* object) {
    if (auto* window = qobject_cast<FixedNativeWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    auto* button = qobject_cast<QAbstractButton*>(object);
    const auto* toggle = dynamic_cast<const StoredToggle*>(object);
    return button != nullptr && toggle != nullptr ? new StoredToggleAccessible(button, *toggle) : nullptr;
}

}  // namespace tamsel
