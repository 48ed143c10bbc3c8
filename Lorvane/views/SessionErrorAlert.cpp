// The error alert's opening, its message and its closing.
#include "Lorvane/views/SessionErrorAlert.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionAlert.h"

#include <QPushButton>

#include <utility>

namespace lorvane {

SessionErrorAlert::SessionErrorAlert(std::function<void()> dismissed) : dismissed_(std::move(dismissed)) {}

SessionErrorAlert::~SessionErrorAlert() {
    if (alert_ != nullptr) {
        QObject::disconnect(finished_);
        delete alert_.data();
    }
}

void SessionErrorAlert::show(QWidget& parent, const QString& message) {
    if (alert_ != nullptr) {
        alert_->setInformativeText(message);
        return;
    }
    // One of the window's alerts, dark as the window is, its title in its body (a window manager
    // may show no title bar), and its "OK" drawn as theirs are and the default button, so Return
    // closes it.
    alert_ = new QMessageBox(&parent);
    SessionAlert::style(*alert_);
    alert_->setWindowTitle(tr("Something went wrong"));
    alert_->setText(tr("Something went wrong"));
    ok_ = SessionAlert::addButton(*alert_, tr("OK"), QMessageBox::AcceptRole, alert_.data(), {});
    alert_->setDefaultButton(ok_);
    alert_->setEscapeButton(ok_);
    // "OK" and a close by the system both end here; the owner clears the message, and its next
    // refresh finds no alert.
    finished_ = QObject::connect(alert_.data(), &QDialog::finished, alert_.data(), [this] {
        if (alert_ != nullptr) {
            alert_->deleteLater();
            alert_ = nullptr;
        }
        dismissed_();
    });
    alert_->setInformativeText(message);
    alert_->open();
    alert_->activateWindow();
    ok_->setFocus(Qt::ActiveWindowFocusReason);
}

void SessionErrorAlert::drop() {
    if (alert_ == nullptr) return;
    QMessageBox* alert = alert_;
    alert_ = nullptr;
    QObject::disconnect(finished_);
    alert->close();
    alert->deleteLater();
}

}  // namespace lorvane
