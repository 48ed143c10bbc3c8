// The inside of the search.
#include "Lorvane/window/SearchDismissRegion.h"

namespace lorvane {

// A left click ends the search unless it lands in the field's own window and inside one of the two
// frames.
bool SearchDismissRegion::contains(QPoint point) const {
    return field.contains(point) || (dropdown && dropdown->contains(point));
}

bool SearchDismissRegion::dismisses(bool leftButton, bool sameWindow, QPoint point) const {
    if (!leftButton) return false;
    return !sameWindow || !contains(point);
}

}  // namespace lorvane
