// The accessible face of a view that paints its own items: each item in view is an accessible
// child with the name, value and help its view gives, and each button drawn in it a child of that
// item, so a screen reader sees the rows and cards a sighted user sees.
#pragma once

#include "TamselUI/WidgetAccessible.h"

#include <map>
#include <utility>

#include "Lorvane/views/PaintedItems.h"

namespace lorvane {

class PaintedItemsAccessible final : public tamsel::WidgetAccessible {
public:
    PaintedItemsAccessible(QWidget* widget, PaintedItems& items);
    ~PaintedItemsAccessible() override;

    // Lets Qt find this interface for every widget that implements PaintedItems, a button's for
    // every one that implements Pressable, a scroll area's (ScrollAreaAccessible), the window's own
    // buttons' (SessionButtonAccessible), the kit's own (stored toggles, windows), and behind them
    // the application's faces of every plain widget (tamsel::PlainAccessible). Installing again
    // changes nothing.
    static void install();
    // Tells screen readers that the items of `widget` changed, when one listens.
    static void itemsChanged(QWidget* widget);
    // Tells a listening screen reader that the keyboard is on item `index` of `view`, when the
    // view has the focus and the item is in view: once the turn's events are done, so that it
    // comes after Qt's own news of the view.
    static void itemFocused(QWidget& view, const PaintedItems& items, int index);
    // The same for the item the keys are on as the view takes them (tabbed into, or back into).
    static void viewFocused(QWidget& view, const PaintedItems& items);
    // The same for a view whose current item the keys of another widget move (the suggestions
    // under a text field, which keeps the focus): the item is focused and selected for the reader.
    static void itemCurrent(QWidget& view, const PaintedItems& items, int index);

    // The view's own description only: the tool tip it shows names the item under the pointer,
    // which is not the one the keys are on.
    QString text(QAccessible::Text kind) const override;
    // The item in view the keys are on, while the view has the focus.
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    PaintedItems& items() const { return items_; }
    // The interface of an item (part -1) or of a button in it, made once and kept.
    QAccessibleInterface* interfaceFor(int index, int part) const;

private:
    // Tells the reader of each change of a known child's checked, selected, focused or available.
    void tellStates();
    // Lets go of the children whose item or button is gone, telling the reader of each.
    void forgetGone();
    static QAccessibleInterface* make(const QString& className, QObject* object);

    PaintedItems& items_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> children_;
};

}  // namespace lorvane
