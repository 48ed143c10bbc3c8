// The key becomes the event the menu key gives: a keyboard's context-menu event at the control's
// text cursor (its middle where it has none), which goes up to the parents while none takes it.
// A key no control takes goes on as a key.
#include "Lorvane/views/MenuKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace lorvane {

MenuKeys::MenuKeys(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

MenuKeys::~MenuKeys() { qApp->removeEventFilter(this); }

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key the control left goes on to its parents as the same event: only its first delivery.
    if (widget != QApplication::focusWidget()) return false;
    const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at), key->modifiers());
    QCoreApplication::sendEvent(widget, &menu);
    return menu.isAccepted();
}

}  // namespace lorvane
