// The faces of menu bars, popup menus and their items, in the screen's pixels.
#include "TamselUI/MenuAccessible.h"

#include "TamselUI/ScreenPixels.h"
#include "TamselUI/WidgetAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace tamsel {
namespace {

// Gives assistive tools an accessibility tree for menus and menu bars. install() registers make()
// as a factory, which wraps a QMenu or QMenuBar in a MenuWidgetAccessible. That object makes a
// MenuItemAccessible for an action when child() finds none registered, and an item with a submenu
// leads on to the submenu's own interface. The helpers itemRect() and activeIn() hide the
// difference between the two widget types, and inPixels() turns widget coordinates into screen
// rectangles.
QRect inPixels(const QWidget& widget, const QRect& local) {
    // windowHandle() is null until the window is created natively; the conversion then gets no
    // screen.
    const QWindow* window = widget.window()->windowHandle();
    return ScreenPixels::of(QRect(widget.mapToGlobal(local.topLeft()), local.size()),
                            window != nullptr ? window->screen() : nullptr);
}

// QMenu and QMenuBar have no common base that offers actionGeometry(), so each is tried in turn;
// another owner gives an empty rectangle, which rect() passes on as no place on screen.
QRect itemRect(QWidget* owner, QAction* action) {
    if (auto* menu = qobject_cast<QMenu*>(owner)) return menu->actionGeometry(action);
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) return bar->actionGeometry(action);
    return {};
}

QAction* activeIn(QWidget* owner) {
    if (auto* menu = qobject_cast<QMenu*>(owner)) return menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) return bar->activeAction();
    return nullptr;
}

// An action as its menu draws it. Its press runs it as a click does: the open menus close first,
// then the action triggers; an item that opens a menu opens it.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

    bool isValid() const override { return owner_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr; }
    int childCount() const override { return action_ && action_->menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* menu = child(0);
        // A closed submenu is skipped, so a point is matched only against a submenu that is open
        // on screen.
        return menu != nullptr && menu->state().invisible == false && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!action_) return {};
        switch (kind) {
            case QAccessible::Name: return WidgetAccessible::withoutMnemonic(action_->text());
            case QAccessible::Accelerator: return action_->shortcut().toString(QKeySequence::NativeText);
            case QAccessible::Help: return action_->whatsThis();
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || !owner_->isVisible()) return {};
        const QRect local = itemRect(owner_, action_);
        // An action without a laid-out place has an empty geometry, which must not be mapped to a
        // real screen position.
        return local.isEmpty() ? QRect() : inPixels(*owner_, local);
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible() || !owner_->isVisible();
        state.focusable = !action_->isSeparator();
        // Focus here means the menu's highlighted item, not Qt's keyboard focus, which an action
        // cannot have.
        state.focused = activeIn(owner_) == action_ && owner_->isVisible();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.hasPopup = action_->menu() != nullptr;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || action_->isSeparator() || !action_->isEnabled()) return {};
        // An item offers one action: opening its submenu if it has one, otherwise the press.
        return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !action_->isEnabled() || action_->isSeparator()) return;
        // Press is accepted too for an item with a submenu, though actionNames() lists only the
        // show-menu name.
        if (action_->menu() != nullptr && (name == showMenuAction() || name == pressAction())) {
            if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
                // The bar opens the submenu itself when its item is made active, whereas a popup
                // menu needs the explicit popup() below.
                bar->setActiveAction(action_);
            } else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
                menu->setActiveAction(action_);
                // For an item at x 0 with width 200, topRight() is x 199, since QRect counts the
                // last pixel inside.
                action_->menu()->popup(owner_->mapToGlobal(itemRect(owner_, action_).topRight()));
            }
            return;
        }
        if (name != pressAction()) return;
        // Closing the menus can delete the action or this object, so the action is held in a local
        // guard and no member is touched once the loop starts.
        const QPointer<QAction> action = action_;
        while (QWidget* open = QApplication::activePopupWidget()) {
            // Only menus are closed; the loop stops at the first popup of another kind.
            if (qobject_cast<QMenu*>(open) == nullptr) break;
            open->close();
        }
        if (action) action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Both are guarded pointers because an assistive tool can still hold this object after the
    // menu or action is gone; isValid() then turns false.
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

// A menu bar or popup menu: its items are its children, and a popup's parent is the window it
// opens over. A popup open with no item chosen yet holds the keys itself.
class MenuWidgetAccessible final : public QAccessibleWidget {
public:
    MenuWidgetAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QRect rect() const override {
        if (!widget()->isVisible()) return {};
        return inPixels(*widget(), widget()->rect());
    }
    QAccessibleInterface* parent() const override {
        if (widget()->windowType() == Qt::Popup && widget()->parentWidget() != nullptr) {
            return QAccessible::queryAccessibleInterface(widget()->parentWidget()->window());
        }
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return int(widget()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = widget()->actions();
        if (index < 0 || index >= actions.size()) return nullptr;
        QAction* action = actions.at(index);
        // Reusing the registered interface gives an action the same object on later calls;
        // registering a new one hands its lifetime to Qt's cache.
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action)) return known;
        auto* made = new MenuItemAccessible(widget(), action);
        QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // indexOf() gives -1 for a child whose object is not one of this menu's actions, including
        // a null object.
        return child != nullptr ? int(widget()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* item = child(i);
            if (item != nullptr && !item->state().invisible && item->rect().contains(x, y)) return item;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* active = activeIn(widget());
        return active != nullptr ? child(int(widget()->actions().indexOf(active))) : nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        // A name set by the application wins; the menu title stands in only when there is none.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* menu = qobject_cast<QMenu*>(widget())) return WidgetAccessible::withoutMnemonic(menu->title());
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // With several menus open only the topmost popup can claim focus here, and it stops doing
        // so once an item is active, since that item then reports focused itself.
        if (qobject_cast<QMenu*>(widget()) != nullptr && QApplication::activePopupWidget() == widget() &&
            activeIn(widget()) == nullptr) {
            state.focused = true;
        }
        return state;
    }
};

}  // namespace

void MenuAccessible::install() { QAccessible::installFactory(&MenuAccessible::make); }

bool MenuAccessible::facesMenu(const QObject* object) {
    return qobject_cast<const QMenu*>(object) != nullptr || qobject_cast<const QMenuBar*>(object) != nullptr;
}

// A null result lets Qt go on to its other factories, so other objects keep their usual
// interfaces.
QAccessibleInterface* MenuAccessible::make(const QString&, QObject* object) {
    if (auto* menu = qobject_cast<QMenu*>(object)) return new MenuWidgetAccessible(menu, QAccessible::PopupMenu);
    if (auto* bar = qobject_cast<QMenuBar*>(object)) return new MenuWidgetAccessible(bar, QAccessible::MenuBar);
    return nullptr;
}

}  // namespace tamsel
