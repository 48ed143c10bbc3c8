// What a view that paints its own rows or cards tells screen readers and tool tips: the items in
// view, each with its name, value, help text and rectangle, the buttons drawn inside it, and how
// each is pressed. The view implements it; PaintedItemsAccessible turns it into accessible children.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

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
};

}  // namespace lorvane
