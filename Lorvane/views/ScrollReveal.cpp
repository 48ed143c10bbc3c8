// Each scroll area from the widget outwards moves by the least that shows the rectangle.
#include "Lorvane/views/ScrollReveal.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace lorvane {

namespace {

// Moves scroll bars so that a widget's rectangle comes into view, and works out where that
// rectangle lies. reveal, follow and placeOnPage climb the parents and take only areas whose
// viewport holds the widget; follow stops at the first, the other two go on outwards. shift gives
// the signed move along one axis, with high exclusive: in a size of 100, a span of 90 to 130 gives
// 30 and one of -20 to 10 gives -20. parkedBy corrects for blocks an area keeps off their place.
int shift(int low, int high, int size) {
    if (low < 0) return low;
    // A span longer than the view stops with its start at the edge: 10 to 150 in 100 gives min(50,
    // 10) = 10, since 50 would push the start out of view.
    if (high > size) return std::min(high - size, low);
    return 0;
}

// How far the widget stands from where the area would show it unparked.
int parkedBy(const QAbstractScrollArea& area, const QWidget& widget) {
    const auto* parked = dynamic_cast<const ParkedBlocks*>(&area);
    if (parked == nullptr) return 0;
    // unparkedTop answers for a direct child of the viewport, so climb from the widget to that
    // one.
    const QWidget* block = &widget;
    while (block->parentWidget() != nullptr && block->parentWidget() != area.viewport()) block = block->parentWidget();
    const std::optional<int> top = parked->unparkedTop(*block);
    // A block parked at -5000 whose true top is 300 gives 5300, to be added to the widget's mapped
    // place.
    return top ? *top - block->y() : 0;
}

}  // namespace

void ScrollReveal::follow(QWidget& widget, int dy) {
    for (QWidget* at = widget.parentWidget(); at != nullptr; at = at->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(at);
        if (area == nullptr || !area->viewport()->isAncestorOf(&widget)) continue;
        // The range must already hold the widget's new height, or the move would be cut short.
        if (auto* parked = dynamic_cast<ParkedBlocks*>(area)) parked->layOutNow();
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->value() + dy);
        return;
    }
}

bool ScrollReveal::follows(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason: return false;
        default: return true;
    }
}

void ScrollReveal::reveal(QWidget& widget, const QRect& rect) {
    for (QWidget* at = widget.parentWidget(); at != nullptr; at = at->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(at);
        if (area == nullptr || !area->viewport()->isAncestorOf(&widget)) continue;
        // Measured anew for each area, after the inner ones were scrolled, so that the outer one
        // works from where the rectangle then stands.
        const QRect shown =
            QRect(widget.mapTo(area->viewport(), rect.topLeft()), rect.size()).translated(0, parkedBy(*area, widget));
        const QSize size = area->viewport()->size();
        // QRect's bottom is its last row, hence the 1: top 90 and height 40 give bottom 129 and an
        // exclusive end of 130.
        if (const int dy = shift(shown.top(), shown.bottom() + 1, size.height())) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
        }
        if (const int dx = shift(shown.left(), shown.right() + 1, size.width())) {
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
        }
    }
}

QRect ScrollReveal::placeOnPage(const QWidget& widget, const QRect& rect) {
    QPoint scrolled;
    for (const QWidget* at = widget.parentWidget(); at != nullptr; at = at->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(at);
        if (area == nullptr || !area->viewport()->isAncestorOf(&widget)) continue;
        // Scrolling down by 50 lowers the mapped y by 50 and raises the bar's value by 50, so the
        // sum stays the same.
        scrolled += QPoint(area->horizontalScrollBar()->value(),
                           area->verticalScrollBar()->value() + parkedBy(*area, widget));
    }
    return QRect(widget.mapTo(widget.window(), rect.topLeft()) + scrolled, rect.size());
}

// Only geometry counts here: a sibling drawn on top does not change the answer.
bool ScrollReveal::showsWhole(const QWidget& widget, const QRect& rect) {
    const QWidget* window = widget.window();
    const QRect wanted(widget.mapTo(window, rect.topLeft()), rect.size());
    QRect shown = wanted;
    // The rectangle may reach past the widget itself (its ring): the widgets around it cut it.
    for (const QWidget* at = widget.isWindow() ? &widget : widget.parentWidget(); at != nullptr && shown == wanted;
         at = at->isWindow() ? nullptr : at->parentWidget()) {
        shown &= QRect(at->mapTo(window, QPoint(0, 0)), at->size());
    }
    return shown == wanted;
}

}  // namespace lorvane
