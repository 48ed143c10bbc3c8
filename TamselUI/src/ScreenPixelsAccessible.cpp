// A face in front of every widget's face, whose places are in the screen's pixels.
#include "TamselUI/ScreenPixelsAccessible.h"

#include "TamselUI/MenuAccessible.h"
#include "TamselUI/ScreenPixels.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace tamsel {

namespace {

// The objects whose own face is being made now, under this one: while it is, the factory steps
// aside so that the face made is Qt's or another factory's. A factory is a plain function; this is
// the one thing it keeps between its calls.
std::vector<const QObject*>& making() {
    static std::vector<const QObject*> objects;
    return objects;
}

}  // namespace

ScreenPixelsAccessible::ScreenPixelsAccessible(QAccessibleInterface* face)
    : face_(face), faceId_(QAccessible::uniqueId(face)), object_(face->object()) {}

ScreenPixelsAccessible::~ScreenPixelsAccessible() {
    // The face behind is in Qt's cache under its own id, which goes with this one.
    if (face() != nullptr) QAccessible::deleteAccessibleInterface(faceId_);
}

void ScreenPixelsAccessible::install() { QAccessible::installFactory(&ScreenPixelsAccessible::make); }

QAccessibleInterface* ScreenPixelsAccessible::make(const QString&, QObject* object) {
    // A menu's own face gives its places in pixels already.
    if (object == nullptr || !object->isWidgetType() || MenuAccessible::facesMenu(object)) return nullptr;
    std::vector<const QObject*>& now = making();
    if (std::find(now.begin(), now.end(), object) != now.end()) return nullptr;
    now.push_back(object);
    // Qt makes and keeps the face this one stands in front of; the object's entry in its cache
    // then names this one, which Qt keeps in its turn.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    now.pop_back();
    if (face == nullptr || dynamic_cast<ScreenPixelsAccessible*>(face) != nullptr) return nullptr;
    return new ScreenPixelsAccessible(face);
}

QAccessibleInterface* ScreenPixelsAccessible::behind(QAccessibleInterface* face) {
    auto* front = dynamic_cast<ScreenPixelsAccessible*>(face);
    return front != nullptr ? front->face() : face;
}

QAccessibleInterface* ScreenPixelsAccessible::face() const {
    // Qt's cache may let the face behind go first (as it empties itself when the program ends).
    return QAccessible::accessibleInterface(faceId_) == face_ ? face_ : nullptr;
}

bool ScreenPixelsAccessible::isValid() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr && behind->isValid();
}

QObject* ScreenPixelsAccessible::object() const { return object_; }

QWindow* ScreenPixelsAccessible::window() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->window() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> ScreenPixelsAccessible::relations(
    QAccessible::Relation match) const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
}

QAccessibleInterface* ScreenPixelsAccessible::focusChild() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->focusChild() : nullptr;
}

QAccessibleInterface* ScreenPixelsAccessible::childAt(int x, int y) const {
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
}

QWidgetList ScreenPixelsAccessible::popups() const {
    QWidgetList shown;
    const auto* window = qobject_cast<const QWidget*>(object_.data());
    if (window == nullptr || !window->isWindow()) return shown;
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (popup->windowType() == Qt::Popup && popup->isVisible() && popup->parentWidget() != nullptr &&
            popup->parentWidget()->window() == window) {
            shown.append(popup);
        }
    }
    return shown;
}

QAccessibleInterface* ScreenPixelsAccessible::parent() const {
    const auto* widget = qobject_cast<const QWidget*>(object_.data());
    if (widget != nullptr && widget->windowType() == Qt::Popup && widget->parentWidget() != nullptr) {
        return QAccessible::queryAccessibleInterface(widget->parentWidget()->window());
    }
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->parent() : nullptr;
}

QAccessibleInterface* ScreenPixelsAccessible::child(int index) const {
    const QAccessibleInterface* behind = face();
    if (behind == nullptr || index < 0) return nullptr;
    const int own = behind->childCount();
    if (index < own) return behind->child(index);
    const QWidgetList shown = popups();
    return index - own < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index - own)) : nullptr;
}

int ScreenPixelsAccessible::childCount() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->childCount() + int(popups().size()) : 0;
}

int ScreenPixelsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QAccessibleInterface* behind = face();
    if (behind == nullptr) return -1;
    const int own = behind->indexOfChild(child);
    if (own >= 0 || child == nullptr) return own;
    const int popup = int(popups().indexOf(qobject_cast<QWidget*>(child->object())));
    return popup >= 0 ? behind->childCount() + popup : -1;
}

QString ScreenPixelsAccessible::text(QAccessible::Text kind) const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->text(kind) : QString();
}

void ScreenPixelsAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (QAccessibleInterface* behind = face()) behind->setText(kind, text);
}

QRect ScreenPixelsAccessible::rect() const {
    const QAccessibleInterface* behind = face();
    if (behind == nullptr) return {};
    const QWindow* window = behind->window();
    return ScreenPixels::of(behind->rect(), window != nullptr ? window->screen() : nullptr);
}

QAccessible::Role ScreenPixelsAccessible::role() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->role() : QAccessible::NoRole;
}

QAccessible::State ScreenPixelsAccessible::state() const {
    const QAccessibleInterface* behind = face();
    QAccessible::State state;
    if (behind == nullptr) {
        state.invalid = true;
        return state;
    }
    return behind->state();
}

QColor ScreenPixelsAccessible::foregroundColor() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->foregroundColor() : QColor();
}

QColor ScreenPixelsAccessible::backgroundColor() const {
    const QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->backgroundColor() : QColor();
}

void* ScreenPixelsAccessible::interface_cast(QAccessible::InterfaceType type) {
    QAccessibleInterface* behind = face();
    return behind != nullptr ? behind->interface_cast(type) : nullptr;
}

void ScreenPixelsAccessible::virtual_hook(int id, void* data) {
    if (QAccessibleInterface* behind = face()) behind->virtual_hook(id, data);
}

}  // namespace tamsel
