// The tool tip a control shows of its own accessible name.
#include "Lorvane/views/NameToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace lorvane {

bool NameToolTip::shown(QWidget& control, QEvent* event) {
    if (event->type() != QEvent::ToolTip || control.accessibleName().isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), control.accessibleName().toHtmlEscaped(),
                       &control, control.rect());
    return true;
}

}  // namespace lorvane
