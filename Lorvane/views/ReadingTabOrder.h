// Tab in the order a page reads: the stops under a widget as its layouts place them, top to
// bottom and leading to trailing, whatever order the widgets were made in.
#pragma once

#include <vector>

class QWidget;

namespace lorvane {

struct ReadingTabOrder {
    // The widgets under `root` (itself included) that Tab stops at, hidden ones too, in the order
    // of the layouts that place them; widgets no layout places follow their parent's laid ones.
    static std::vector<QWidget*> stops(QWidget& root);
    // Tab goes from each stop to the next.
    static void chain(const std::vector<QWidget*>& stops);
};

}  // namespace lorvane
