// The passive window's setup.
#include "Lorvane/snapshot/PassiveSnapshotWindow.h"

#include <QEvent>
#include <QVBoxLayout>

namespace lorvane {

// Wraps the given content in a frameless top-level window, fixes its size and parks it at the
// off-screen origin. Because the window refuses focus, the constructor copies each active colour
// over its inactive counterpart, or the views would draw as in a background window. The event
// override then swallows presses, keys and wheel turns that reach the window itself.
PassiveSnapshotWindow::PassiveSnapshotWindow(QWidget* content, QSize size)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Views that ask whether their window is active see the active colours.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        colours.setColor(QPalette::Inactive, colourRole, colours.color(QPalette::Active, colourRole));
    }
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setFixedSize(size);
    move(origin);
}

// Returning true marks the input as handled, so it goes no further; everything else keeps
// QWidget's normal handling.
bool PassiveSnapshotWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: return true;
    default: return QWidget::event(event);
    }
}

}  // namespace lorvane
