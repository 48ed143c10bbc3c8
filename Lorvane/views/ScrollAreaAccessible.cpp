// A scroll area's children for screen readers, bounded by what shows when they are asked for.
#include "Lorvane/views/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace lorvane {

// Answers a screen reader's questions about a scroll area from a list of widgets built at each
// call. childCount, child and indexOfChild go through shownChildren, so they agree on the order as
// long as nothing shows or hides between two calls; an index holds only for the moment it was
// given.
ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area) : tamsel::WidgetAccessible(area, QAccessible::Client) {}

QAccessibleInterface* ScrollAreaAccessible::make(const QString& className, QObject* object) {
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea")) return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area != nullptr ? new ScrollAreaAccessible(area) : nullptr;
}

QWidgetList ScrollAreaAccessible::shownChildren() const {
    QWidgetList children;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(object());
    if (area == nullptr) return children;
    // Listed without a visibility check, so the viewport keeps index 0: with just the vertical bar
    // on show, its container is index 1.
    if (QWidget* viewport = area->viewport()) children.append(viewport);
    // A scroll bar sits in a container of its own, which is the child a reader meets.
    for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (bar != nullptr && bar->isVisible() && bar->parentWidget() != nullptr) children.append(bar->parentWidget());
    }
    if (QWidget* corner = area->cornerWidget(); corner != nullptr && corner->isVisible()) children.append(corner);
    return children;
}

int ScrollAreaAccessible::childCount() const { return int(shownChildren().size()); }

QAccessibleInterface* ScrollAreaAccessible::child(int index) const {
    const QWidgetList children = shownChildren();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || child->object() == nullptr) return -1;
    // An object that is no widget casts to null, which shownChildren never lists, so the answer is
    // -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

}  // namespace lorvane
