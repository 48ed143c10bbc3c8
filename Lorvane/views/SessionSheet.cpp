// The sheet's modality and ground.
#include "Lorvane/views/SessionSheet.h"

#include <QPainter>

#include "Lorvane/views/Localized.h"
#include "TamselUI/Environment.h"

namespace lorvane {

// Gives dialogs a common base: window modality, a dark TamselUI environment and a solid ground
// painted over the whole rectangle, with helpers from which subclasses build their button row.
// Cancelling goes through QDialog::reject, so callers see it as a rejected result.
SessionSheet::SessionSheet(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    // Drawn dark whatever window it opens over: its focus rings are drawn for that scheme.
    tamsel::EnvironmentHost::changeKeepingPalette(this, [](tamsel::Environment& values) {
        values.colorScheme = tamsel::ColorScheme::dark;
    });
}

SessionButton* SessionSheet::makeCancelButton(const SessionButtonOptions& options) {
    auto* cancel = new SessionButton(lorvane::tr("Cancel"), SessionButton::Style::action, options, this);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    return cancel;
}

QHBoxLayout* SessionSheet::buttonRow(SessionButton* cancel, SessionButton* action) {
    // Made without a parent, so the caller has to add it to a layout, which then takes ownership
    // of it.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(action);
    return buttons;
}

void SessionSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ground());
}

}  // namespace lorvane
