// Where a popup opened from a control stands, as a table: under the control, above it at the
// screen's bottom, and pushed inside the free area where neither side holds it or it would pass
// the right edge.
#include <gtest/gtest.h>

#include "Lorvane/views/PopupPlacement.h"

namespace lorvane {
namespace popup_placement_test {
namespace {

TEST(PopupPlacement, APopupStaysOnTheScreensFreeArea) {
    // 1366 x 768 less a 32-pixel panel at the top.
    const QRect room(0, 32, 1366, 736);
    const QSize popup(320, 200);
    const struct {
        const char* name;
        QRect anchor;
        QPoint at;
    } cases[] = {
        {"under the control where it fits", QRect(100, 300, 200, 28), QPoint(100, 328)},
        {"above it at the bottom edge", QRect(100, 700, 200, 28), QPoint(100, 500)},
        {"above it for a control below the screen", QRect(100, 969, 200, 28), QPoint(100, 568)},
        {"inside the right edge", QRect(1300, 300, 60, 28), QPoint(1046, 328)},
        {"inside the left edge", QRect(-50, 300, 60, 28), QPoint(0, 328)},
        {"on the free area where neither side holds it", QRect(100, 140, 200, 560), QPoint(100, 568)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = PopupPlacement::place(c.anchor, popup, room);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(room.contains(QRect(at, popup)));
    }
}

}  // namespace
}  // namespace popup_placement_test
}  // namespace lorvane
