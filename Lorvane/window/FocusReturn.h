// Gives the keyboard back to the window a closed window of the application was opened over (the
// main window for Settings): without a window manager nobody else does, and the keys and Ctrl+F
// would reach no window until a click.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lorvane {

class FocusReturn final : public QObject {
    Q_OBJECT
public:
    // `home` is a widget of the main window, which takes the keyboard when no other window of the
    // application stands under the one that closed.
    explicit FocusReturn(QWidget* home, QObject* parent = nullptr);
    ~FocusReturn() override;

    // The window that takes the keyboard when `closing`, the active window, hides: its parent's
    // window while that shows, else the main window; none for a popup or the main window itself.
    QWidget* heirOf(const QWidget* closing) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> home_;
    // The window that lost the keys in this turn of the event loop.
    QPointer<QWidget> leaving_;
};

}  // namespace lorvane
