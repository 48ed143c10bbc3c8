// Accessible children for painted items: made on demand, registered with Qt's cache so assistive
// technologies can address them, and removed with the view.
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/PressableAccessible.h"
#include "Lorvane/views/ScrollAreaAccessible.h"
#include "Lorvane/views/SessionButtonAccessible.h"
#include "TamselUI/KitAccessible.h"
#include "TamselUI/MenuAccessible.h"
#include "TamselUI/ScreenPixels.h"
#include "TamselUI/PlainAccessible.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace lorvane {

namespace {

class PaintedItemChild final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedItemChild(QWidget* view, const PaintedItemsAccessible* owner, int index, int part)
        : view_(view), owner_(owner), index_(index), part_(part) {}

    int index() const { return index_; }
    // The states a reader was last told of, and those of them that changed since: each change of
    // checked, selected, focused or available is news to the reader.
    QAccessible::State changedSinceTold() const {
        const QAccessible::State now = state();
        QAccessible::State changed;
        if (now.invalid) return changed;
        changed.checked = now.checked != told_.checked;
        changed.selected = now.selected != told_.selected;
        changed.focused = now.focused != told_.focused;
        changed.disabled = now.disabled != told_.disabled;
        told_ = now;
        return changed;
    }
    bool owns(const PaintedItemsAccessible* owner) const { return owner_ == owner; }
    int part() const { return part_; }

    std::optional<PaintedItem> item() const {
        if (!view_) return std::nullopt;
        return part_ < 0 ? owner_->items().paintedItem(index_) : owner_->items().paintedPart(index_, part_);
    }

    bool isValid() const override { return view_ && item().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate && candidate->rect().contains(x, y)) return candidate;
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        if (!view_) return nullptr;
        // The view's face as a reader knows it (the one in front, in the screen's pixels).
        return part_ < 0 ? QAccessible::queryAccessibleInterface(view_) : owner_->interfaceFor(index_, -1);
    }
    QAccessibleInterface* child(int index) const override {
        if (part_ >= 0 || index < 0 || index >= childCount()) return nullptr;
        return owner_->interfaceFor(index_, index);
    }
    int childCount() const override { return view_ && part_ < 0 ? owner_->items().partCount(index_) : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* painted = dynamic_cast<const PaintedItemChild*>(child);
        if (!painted || painted->index_ != index_ || part_ >= 0) return -1;
        return painted->part_ < childCount() ? painted->part_ : -1;
    }

    QString text(QAccessible::Text kind) const override {
        const std::optional<PaintedItem> shown = item();
        if (!shown) return {};
        switch (kind) {
            case QAccessible::Name: return shown->name;
            case QAccessible::Value: return shown->value;
            case QAccessible::Help: return shown->help;
            // The bridge to Linux readers carries no value text for an item without a numeric
            // value: the description carries it there, as the window's own widgets do. Help that
            // only says the name again is no description: a reader would read the name twice.
            case QAccessible::Description:
                if (!shown->value.isEmpty()) return shown->value;
                return shown->help == shown->name ? QString() : shown->help;
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const std::optional<PaintedItem> shown = item();
        if (!shown || !view_) return {};
        QWidget& surface = owner_->items().itemSurface();
        const QWindow* window = surface.window()->windowHandle();
        return tamsel::ScreenPixels::of(QRect(surface.mapToGlobal(shown->rect.topLeft()), shown->rect.size()),
                                        window != nullptr ? window->screen() : nullptr);
    }
    QAccessible::Role role() const override {
        const std::optional<PaintedItem> shown = item();
        return shown ? shown->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const std::optional<PaintedItem> shown = item();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.selectable = part_ < 0;
        state.selected = shown->selected;
        state.focusable = part_ < 0;
        state.focused = shown->focused;
        state.checkable = shown->checkable;
        state.checked = shown->checked;
        state.disabled = !shown->available;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        const std::optional<PaintedItem> shown = item();
        if (!shown || !shown->pressable) return {};
        return {shown->checkable ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!view_ || (name != pressAction() && name != toggleAction())) return;
        const std::optional<PaintedItem> shown = item();
        if (shown && shown->pressable) owner_->items().pressItem(index_, part_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> view_;
    const PaintedItemsAccessible* owner_;
    int index_;
    int part_;
    mutable QAccessible::State told_{};
};

// Set on a view while the news of its focused item waits for the turn's end.
constexpr const char* focusTellPending = "lorvaneFocusTellPending";

}  // namespace

PaintedItemsAccessible::PaintedItemsAccessible(QWidget* widget, PaintedItems& items)
    : tamsel::WidgetAccessible(widget, QAccessible::List), items_(items) {}

PaintedItemsAccessible::~PaintedItemsAccessible() {
    for (const auto& [key, id] : children_) {
        // Only this view's own: the cache may have given a forgotten id to another interface.
        if (dynamic_cast<PaintedItemChild*>(QAccessible::accessibleInterface(id)) != nullptr) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

void PaintedItemsAccessible::install() {
    // First, so that Qt asks it last: it makes the faces of the widgets the others pass over.
    tamsel::PlainAccessible::install();
    QAccessible::installFactory(&PaintedItemsAccessible::make);
    QAccessible::installFactory(&PressableAccessible::make);
    QAccessible::installFactory(&ScrollAreaAccessible::make);
    QAccessible::installFactory(&SessionButtonAccessible::make);
    tamsel::KitAccessible::install();
    tamsel::MenuAccessible::install();
}

namespace {

PaintedItemsAccessible* paintedFace(QWidget* widget) {
    return dynamic_cast<PaintedItemsAccessible*>(QAccessible::queryAccessibleInterface(widget));
}

}  // namespace

void PaintedItemsAccessible::itemsChanged(QWidget* widget) {
    // Qt makes an object's face to tell of it even with no reader listening: no one, no news.
    if (!QAccessible::isActive()) return;
    if (PaintedItemsAccessible* painted = paintedFace(widget)) {
        painted->forgetGone();
        painted->tellStates();
    }
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

namespace {

void tellItem(QWidget& view, const PaintedItems& items, int index, std::initializer_list<QAccessible::Event> types) {
    if (!QAccessible::isActive()) return;
    // The news names the item by its place among the view's children, which only the painted face
    // has: another (Qt's own, where the application's faces were never installed) reads the place
    // past the end of its own list of children.
    if (paintedFace(&view) == nullptr) return;
    const std::vector<int> shown = items.itemsInView();
    const auto at = std::find(shown.begin(), shown.end(), index);
    if (at == shown.end()) return;
    for (const QAccessible::Event type : types) {
        QAccessibleEvent event(&view, type);
        event.setChild(int(at - shown.begin()));
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

void PaintedItemsAccessible::itemFocused(QWidget& view, const PaintedItems& items, int) { viewFocused(view, items); }

void PaintedItemsAccessible::viewFocused(QWidget& view, const PaintedItems& items) {
    if (!QAccessible::isActive() || !view.hasFocus() || view.property(focusTellPending).toBool()) return;
    // Qt tells of the view itself after the view's own focus-in and key handling: the item's news
    // follows it, so that a reader ends on the item the keys are on, not on the list's name.
    view.setProperty(focusTellPending, true);
    QTimer::singleShot(0, &view, [&view, &items] {
        view.setProperty(focusTellPending, false);
        if (!view.hasFocus()) return;
        if (PaintedItemsAccessible* painted = paintedFace(&view)) painted->tellStates();
        for (const int index : items.itemsInView()) {
            const std::optional<PaintedItem> shown = items.paintedItem(index);
            if (!shown || !shown->focused) continue;
            tellItem(view, items, index, {QAccessible::Focus});
            if (PaintedItemsAccessible* painted = paintedFace(&view)) painted->tellStates();
            return;
        }
    });
}

void PaintedItemsAccessible::itemCurrent(QWidget& view, const PaintedItems& items, int index) {
    if (!QAccessible::isActive()) return;
    tellItem(view, items, index, {QAccessible::Focus, QAccessible::Selection});
    if (PaintedItemsAccessible* painted = paintedFace(&view)) painted->tellStates();
}

void PaintedItemsAccessible::tellStates() {
    for (const auto& [key, id] : children_) {
        auto* painted = dynamic_cast<PaintedItemChild*>(QAccessible::accessibleInterface(id));
        if (painted == nullptr || !painted->owns(this) || !painted->isValid()) continue;
        const QAccessible::State changed = painted->changedSinceTold();
        if (!changed.checked && !changed.selected && !changed.focused && !changed.disabled) continue;
        QAccessibleStateChangeEvent event(painted, changed);
        QAccessible::updateAccessibility(&event);
        // Qt's bridge to Linux readers passes no change of selected on: an item chosen is news of
        // the selection, naming it.
        if (changed.selected && painted->state().selected) {
            QAccessibleEvent chosen(painted, QAccessible::SelectionAdd);
            QAccessible::updateAccessibility(&chosen);
        }
    }
}

void PaintedItemsAccessible::forgetGone() {
    for (auto at = children_.begin(); at != children_.end();) {
        QAccessibleInterface* known = QAccessible::accessibleInterface(at->second);
        const auto* painted = dynamic_cast<const PaintedItemChild*>(known);
        // An id the cache gave to another interface since is not this view's any more.
        if (painted == nullptr) {
            at = children_.erase(at);
            continue;
        }
        if (painted->item()) {
            ++at;
            continue;
        }
        // The item or button it stood for is gone: the reader hears so before the id goes.
        QAccessibleEvent gone(known, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
        QAccessible::deleteAccessibleInterface(at->second);
        at = children_.erase(at);
    }
}

QAccessibleInterface* PaintedItemsAccessible::make(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* items = dynamic_cast<PaintedItems*>(object);
    return items ? new PaintedItemsAccessible(static_cast<QWidget*>(object), *items) : nullptr;
}

QAccessibleInterface* PaintedItemsAccessible::interfaceFor(int index, int part) const {
    const auto key = std::make_pair(index, part);
    if (const auto found = children_.find(key); found != children_.end()) {
        // The cache hands a deleted interface's id to the next one made: only this child is it.
        QAccessibleInterface* known = QAccessible::accessibleInterface(found->second);
        if (const auto* painted = dynamic_cast<const PaintedItemChild*>(known);
            painted != nullptr && painted->index() == index && painted->part() == part && painted->owns(this)) {
            return known;
        }
    }
    auto* made = new PaintedItemChild(widget(), this, index, part);
    children_[key] = QAccessible::registerAccessibleInterface(made);
    // A reader that meets it reads its states: news is only of their changes from here on.
    made->changedSinceTold();
    return made;
}

QString PaintedItemsAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Description) return widget()->accessibleDescription();
    return tamsel::WidgetAccessible::text(kind);
}

QAccessibleInterface* PaintedItemsAccessible::focusChild() const {
    if (!widget()->hasFocus()) return nullptr;
    for (const int index : items_.itemsInView()) {
        const std::optional<PaintedItem> shown = items_.paintedItem(index);
        if (shown && shown->focused) return interfaceFor(index, -1);
    }
    return nullptr;
}

int PaintedItemsAccessible::childCount() const { return int(items_.itemsInView().size()); }

QAccessibleInterface* PaintedItemsAccessible::child(int index) const {
    const std::vector<int> shown = items_.itemsInView();
    if (index < 0 || index >= int(shown.size())) return nullptr;
    return interfaceFor(shown[std::size_t(index)], -1);
}

int PaintedItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* painted = dynamic_cast<const PaintedItemChild*>(child);
    if (!painted || painted->part() >= 0) return -1;
    const std::vector<int> shown = items_.itemsInView();
    const auto at = std::find(shown.begin(), shown.end(), painted->index());
    return at == shown.end() ? -1 : int(at - shown.begin());
}

QAccessibleInterface* PaintedItemsAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
}

}  // namespace lorvane
