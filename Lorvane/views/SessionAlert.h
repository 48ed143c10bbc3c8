// The window's own alert: a message box dark as the window is, standing on its own backdrop, with
// no platform icon, its texts shown as written, over the window that asked for it; and the
// alert's buttons, drawn as the sheets' are (a destructive one in red), that act.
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
    // A button with no action of its own (a Cancel) passes an empty action.
    static QPushButton* addButton(QMessageBox& alert, const QString& text, QMessageBox::ButtonRole role,
                                  const QObject* context, std::function<void()> action);
};

}  // namespace lorvane
