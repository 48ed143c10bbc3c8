// The accessible face of a scroll area (a shelf's row, a page's column, the sidebar): its children
// are the viewport and the scroll bars and corner on show, read afresh at every question, so that
// a reader asking for a child a moment after a scroll bar hid gets none rather than a stale one.
#pragma once

#include "TamselUI/WidgetAccessible.h"
#include <QWidgetList>

class QAbstractScrollArea;

namespace lorvane {

class ScrollAreaAccessible final : public tamsel::WidgetAccessible {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    // Made for the scroll areas Qt would give its own face to (QScrollArea, QAbstractScrollArea
    // themselves and the classes made from them), whose child at an index past the end reads
    // beyond its list.
    static QAccessibleInterface* make(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QWidgetList shownChildren() const;
};

}  // namespace lorvane
