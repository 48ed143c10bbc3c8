// How the window's alerts look and stand.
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

}  // namespace lorvane
