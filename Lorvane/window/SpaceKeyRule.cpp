// The focused widget accepts Space's shortcut override when it takes the key, so the key reaches
// it instead of the window's shortcut.
#include "Lorvane/window/SpaceKeyRule.h"

#include "Lorvane/window/ArrowFocusNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace lorvane {

SpaceKeyRule::SpaceKeyRule(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

SpaceKeyRule::~SpaceKeyRule() { qApp->removeEventFilter(this); }

bool SpaceKeyRule::takesSpace(const QWidget* focus) {
    if (focus == nullptr) return false;
    if (focus->property(takesSpaceProperty).toBool()) return true;
    if (qobject_cast<const QAbstractButton*>(focus)) return true;
    return ArrowFocusNavigation::focusKind(focus) == ArrowFocusRule::Focus::textInput;
}

bool SpaceKeyRule::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::KeyboardModifiers() &&
            takesSpace(static_cast<QWidget*>(watched))) {
            event->accept();
            return true;
        }
    }
    return false;
}

}  // namespace lorvane
