// The window's sheets: window-modal dialogs on the sheet ground (#1C1D20) with bright text and a
// secondary grey, opened with open() and never run in a loop of their own.
#pragma once

#include <QColor>
#include <QDialog>
#include <QHBoxLayout>

#include "Lorvane/views/SessionButton.h"

namespace lorvane {

class SessionSheet : public QDialog {
    Q_OBJECT
public:
    static QColor ground() { return {28, 29, 32}; }

    explicit SessionSheet(QWidget* parent);

protected:
    // "Cancel", also on Escape: closes the sheet and saves nothing.
    SessionButton* makeCancelButton(const SessionButtonOptions& options);
    // The sheet's buttons in one row, flush right: "Cancel" and then the sheet's action.
    static QHBoxLayout* buttonRow(SessionButton* cancel, SessionButton* action);

    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lorvane
