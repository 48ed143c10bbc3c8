// The tool tip a control shows of its own accessible name, without setting one: Qt reads a set
// tool tip as the control's description, and a reader would hear the name twice.
#pragma once

class QEvent;
class QWidget;

namespace lorvane {

struct NameToolTip {
    // Shows the name under the pointer for a tool-tip event; answers whether it took the event.
    static bool shown(QWidget& control, QEvent* event);
};

}  // namespace lorvane
