// A face in front of every widget's face, whose places are in the screen's pixels.
#include "TamselUI/ScreenPixelsAccessible.h"

#include "TamselUI/ScreenPixels.h"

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
    : face_(face), faceId_(QAccessible::uniqueId(face)) {}

ScreenPixelsAccessible::~ScreenPixelsAccessible() {
    // The face behind is in Qt's cache under its own id, which goes with this one.
    if (QAccessible::accessibleInterface(faceId_) == face_) QAccessible::deleteAccessibleInterface(faceId_);
}

void ScreenPixelsAccessible::install() { QAccessible::installFactory(&ScreenPixelsAccessible::make); }

QAccessibleInterface* ScreenPixelsAccessible::make(const QString&, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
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
    return front != nullptr ? front->face_ : face;
}

bool ScreenPixelsAccessible::isValid() const { return face_->isValid(); }
QObject* ScreenPixelsAccessible::object() const { return face_->object(); }
QWindow* ScreenPixelsAccessible::window() const { return face_->window(); }

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> ScreenPixelsAccessible::relations(
    QAccessible::Relation match) const {
    return face_->relations(match);
}

QAccessibleInterface* ScreenPixelsAccessible::focusChild() const { return face_->focusChild(); }

QAccessibleInterface* ScreenPixelsAccessible::childAt(int x, int y) const {
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
}

QAccessibleInterface* ScreenPixelsAccessible::parent() const { return face_->parent(); }
QAccessibleInterface* ScreenPixelsAccessible::child(int index) const { return face_->child(index); }
int ScreenPixelsAccessible::childCount() const { return face_->childCount(); }

int ScreenPixelsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return face_->indexOfChild(child);
}

QString ScreenPixelsAccessible::text(QAccessible::Text kind) const { return face_->text(kind); }
void ScreenPixelsAccessible::setText(QAccessible::Text kind, const QString& text) { face_->setText(kind, text); }

QRect ScreenPixelsAccessible::rect() const {
    const QWindow* window = face_->window();
    return ScreenPixels::of(face_->rect(), window != nullptr ? window->screen() : nullptr);
}

QAccessible::Role ScreenPixelsAccessible::role() const { return face_->role(); }
QAccessible::State ScreenPixelsAccessible::state() const { return face_->state(); }
QColor ScreenPixelsAccessible::foregroundColor() const { return face_->foregroundColor(); }
QColor ScreenPixelsAccessible::backgroundColor() const { return face_->backgroundColor(); }
void* ScreenPixelsAccessible::interface_cast(QAccessible::InterfaceType type) { return face_->interface_cast(type); }
void ScreenPixelsAccessible::virtual_hook(int id, void* data) { face_->virtual_hook(id, data); }

}  // namespace tamsel
