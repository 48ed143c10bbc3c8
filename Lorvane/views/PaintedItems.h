// What a view that paints its own rows or cards tells screen readers and tool tips: the items in
// view, each with its name, value, help text and rectangle, the buttons drawn inside it, and how
// each is pressed. The view implements it; PaintedItemsAccessible turns it into accessible children.
#pragma once

#include "TamselUI/BrandFocusRing.h"

#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace lorvane {

// Set true on a widget that moves its own current item with the arrow keys, so the window's
// arrow-key rule leaves the arrows to it as it does to item views.
inline constexpr const char* ownsArrowKeysProperty = "ownsArrowKeys";

struct PaintedItem {
    QString name{};
    QString value{};
    // The tool tip and the accessible help: the full text of what is drawn cut short, or what a
    // button does.
    QString help{};
    QRect rect{};  // in the coordinates of `PaintedItems::itemSurface`
    QAccessible::Role role = QAccessible::ListItem;
    bool selected = false;
    bool focused = false;
    bool checkable = false;
    bool checked = false;
    bool pressable = true;
    // False where the item is drawn disabled and ignores a press: a reader reads it unavailable.
    bool available = true;
};

class PaintedItems {
public:
    virtual ~PaintedItems() = default;
    // The widget the items are painted on (a scroll area's viewport, or the view itself).
    virtual QWidget& itemSurface() = 0;
    // The items in view, by their position in the view's whole list.
    virtual std::vector<int> itemsInView() const = 0;
    virtual std::optional<PaintedItem> paintedItem(int index) const = 0;
    // Where the item the keyboard acts on lies, in the surface's coordinates (out of view too);
    // none while the view keeps no such item.
    virtual std::optional<QRect> currentItemRect() const { return std::nullopt; }
    // The buttons drawn inside an item ("…", a switch), each its own accessible child.
    virtual int partCount(int /*index*/) const { return 0; }
    virtual std::optional<PaintedItem> paintedPart(int /*index*/, int /*part*/) const { return std::nullopt; }
    // Runs what a click on the item (part -1) or on one of its buttons does.
    virtual void pressItem(int index, int part) = 0;
    // Makes current the item named `identity` (`KeyRegion::identifyCurrent`) when the view holds
    // it, else the item nearest `near` (the surface's coordinates), without scrolling: the keys
    // given to the view stay on the item they left, or where the control they left stood.
    virtual void takeCurrent(const QString& /*identity*/, QPoint /*near*/) {}

    // The item in view whose rectangle lies nearest `point` (the surface's coordinates); none while
    // no item is in view.
    std::optional<int> nearestInView(QPoint point) const {
        std::optional<int> best;
        long long bestDistance = 0;
        for (const int index : itemsInView()) {
            const std::optional<PaintedItem> item = paintedItem(index);
            if (!item) continue;
            const QRect& rect = item->rect;
            const long long dx = point.x() < rect.left() ? rect.left() - point.x() : std::max(0, point.x() - rect.right());
            const long long dy = point.y() < rect.top() ? rect.top() - point.y() : std::max(0, point.y() - rect.bottom());
            const long long distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        return best;
    }
};

// The view rings its current item itself; while it has none on its surface (no items, filtered to
// nothing, its item scrolled away), the window's ring goes round the whole view, so the keys never
// rest where nothing shows them. Called once, as the view is made.
inline void ringsItsCurrentItem(QWidget& view, PaintedItems& items) {
    tamsel::WindowFocusRings::showsOwnFocus(&view, [&items] {
        const std::optional<QRect> current = items.currentItemRect();
        return current && current->intersects(items.itemSurface().rect());
    });
}

}  // namespace lorvane
