// How the window's alerts look and stand, and how their buttons act.
#include "Lorvane/views/SessionAlert.h"

#include "TamselUI/ScreenRoom.h"
#include "Lorvane/views/SessionAlertButton.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionMenuPalette.h"
#include "Lorvane/views/SessionSheet.h"

#include "TamselUI/Environment.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace lorvane {

namespace {

// The message's width as the alert opens: a line long enough to read (the box's own measure
// breaks a sentence into a column of short lines), and never wider than the screen.
class AlertMeasure final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* alert = qobject_cast<QMessageBox*>(watched);
        if (alert != nullptr && event->type() == QEvent::Show) {
            const int room = tamsel::ScreenRoom::of(*alert).width() - 96;
            // The question is the alert's title, set as a sheet's is; taken at each show, so that
            // it follows a text size changed since the last.
            if (auto* title = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                title->setFont(SessionContentMetrics::sheetTitleFont());
            }
            for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
                if (auto* label = alert->findChild<QLabel*>(QLatin1String(name))) {
                    label->setMinimumWidth(std::max(0, std::min(messageWidth, room)));
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int messageWidth = 380;
};

}  // namespace

void SessionAlert::style(QMessageBox& alert) {
    // The window's alerts show no platform icon: the title and the buttons say what is asked.
    alert.setIcon(QMessageBox::NoIcon);
    const QString measure = QStringLiteral("lorvane_alert_measure");
    if (alert.findChild<QObject*>(measure, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* filter = new AlertMeasure(&alert);
        filter->setObjectName(measure);
        alert.installEventFilter(filter);
    }
    // The sheets' ground, not the window's: over the page, with no frame of a window manager,
    // an alert in the window's own colour would read as loose text.
    QPalette palette = SessionMenuPalette::over(alert.palette());
    palette.setColor(QPalette::Window, SessionSheet::ground());
    alert.setPalette(palette);
    // Its own backdrop: the window's translucent surfaces must not show through it.
    alert.setAutoFillBackground(true);
    alert.setTextFormat(Qt::PlainText);
    alert.setWindowModality(Qt::WindowModal);
    // Drawn dark whatever window it opens over: its focus ring is drawn for that scheme.
    tamsel::EnvironmentHost::changeKeepingPalette(&alert, [](tamsel::Environment& values) {
        values.colorScheme = tamsel::ColorScheme::dark;
    });
}

QPushButton* SessionAlert::addButton(QMessageBox& alert, const QString& text, QMessageBox::ButtonRole role,
                                     const QObject* context, std::function<void()> action) {
    auto* button = new SessionAlertButton(text, role == QMessageBox::DestructiveRole, &alert);
    // Connected before the alert takes the button: the alert's own handler, which closes it, is
    // connected then, and the slots of one signal run in the order they were connected.
    if (action) QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] { action(); });
    alert.addButton(button, role);
    return button;
}

}  // namespace lorvane
