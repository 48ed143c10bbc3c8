// SessionErrorAlert: the "Something went wrong" warning that shows an error's message over a window,
// follows the message as it changes and tells its owner when the user has dismissed it.
#pragma once

#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace lorvane {

class SessionErrorAlert final {
public:
    // `dismissed` runs once the user has closed the alert ("OK", Return, Escape or a close by the
    // system), the alert already gone.
    explicit SessionErrorAlert(std::function<void()> dismissed);
    ~SessionErrorAlert();
    SessionErrorAlert(const SessionErrorAlert&) = delete;
    SessionErrorAlert& operator=(const SessionErrorAlert&) = delete;

    // Opens the alert over `parent` with `message` below its title, or puts `message` in the one
    // open, which stays where it stands.
    void show(QWidget& parent, const QString& message);
    // Closes the alert open, without telling: its message is gone already.
    void drop();
    QMessageBox* alert() const { return alert_; }

private:
    std::function<void()> dismissed_;
    QPointer<QMessageBox> alert_;
    QPointer<QPushButton> ok_;
    QMetaObject::Connection finished_;
};

}  // namespace lorvane
