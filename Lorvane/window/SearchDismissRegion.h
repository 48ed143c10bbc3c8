// Which clicks end the search: a left click outside the field's frame and the drop-down's real
// frame, or in another window. The drop-down is drawn 12 points below the field, so the inside is
// the union of the two frames, never the field grown by a fixed band.
#pragma once

#include <QRect>

#include <optional>

namespace lorvane {

struct SearchDismissRegion {
    QRect field;
    // Absent while the drop-down does not show.
    std::optional<QRect> dropdown;

    // Right and bottom edges lie outside.
    bool contains(QPoint point) const;
    // A left click at `point` (in the field's window) ends the search; `sameWindow` false for a
    // click in another window of the application.
    bool dismisses(bool leftButton, bool sameWindow, QPoint point) const;
};

}  // namespace lorvane
