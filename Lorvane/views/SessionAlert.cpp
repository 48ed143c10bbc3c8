// How the window's alerts look and stand, and how their buttons act.
#include "Lorvane/views/SessionAlert.h"

#include "Lorvane/views/SessionMenuPalette.h"

namespace lorvane {

void SessionAlert::style(QMessageBox& alert) {
    alert.setPalette(SessionMenuPalette::over(alert.palette()));
    // Its own backdrop: the window's translucent surfaces must not show through it.
    alert.setAutoFillBackground(true);
    alert.setTextFormat(Qt::PlainText);
    alert.setWindowModality(Qt::WindowModal);
}

QPushButton* SessionAlert::addButton(QMessageBox& alert, const QString& text, QMessageBox::ButtonRole role,
                                     const QObject* context, std::function<void()> action) {
    auto* button = new QPushButton(text, &alert);
    // Connected before the alert takes the button: the alert's own handler, which closes it, is
    // connected then, and the slots of one signal run in the order they were connected.
    QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] { action(); });
    alert.addButton(button, role);
    return button;
}

}  // namespace lorvane
