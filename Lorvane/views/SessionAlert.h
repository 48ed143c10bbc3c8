// The window's own alert: a message box dark as the window is, standing on its own backdrop, its
// texts shown as written, over the window that asked for it; and the alert's buttons that act.
#pragma once

#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace lorvane {

struct SessionAlert {
    static void style(QMessageBox& alert);
    // A button of the alert whose action runs when it is pressed (a click, Return, a screen
    // reader's Press) before the alert closes: a message box closes itself from the press, and
    // whatever listens to its closing (a listener that forgets what was asked) comes after the
    // action. The action runs while `context` lives.
    static QPushButton* addButton(QMessageBox& alert, const QString& text, QMessageBox::ButtonRole role,
                                  const QObject* context, std::function<void()> action);
};

}  // namespace lorvane
