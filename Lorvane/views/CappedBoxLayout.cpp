// Heights of a width-capped widget's contents at the width it is drawn at.
#include "Lorvane/views/CappedBoxLayout.h"

#include <QWidget>

#include <algorithm>

namespace lorvane {

// Answers the parent's size questions at the width the widget can really take, with drawnWidth
// turning an offered width into that one for the hint and both height queries.
CappedBoxLayout::CappedBoxLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent) {}

int CappedBoxLayout::drawnWidth(int width) const {
    const QWidget* widget = parentWidget();
    if (widget == nullptr || widget->maximumWidth() >= QWIDGETSIZE_MAX) return width;
    const QMargins margins = widget->contentsMargins();
    // A cap of 560 with margins of 16 on each side turns an offer of 900 into 528.
    return std::min(width, widget->maximumWidth() - margins.left() - margins.right());
}

QSize CappedBoxLayout::sizeHint() const {
    const QSize hint = QBoxLayout::sizeHint();
    // Offering the largest width yields the cap itself, or the same value when there is none.
    const int capped = drawnWidth(QWIDGETSIZE_MAX);
    return {capped < QWIDGETSIZE_MAX ? std::max(hint.width(), capped) : hint.width(), hint.height()};
}

int CappedBoxLayout::heightForWidth(int width) const { return QBoxLayout::heightForWidth(drawnWidth(width)); }

int CappedBoxLayout::minimumHeightForWidth(int width) const {
    return QBoxLayout::minimumHeightForWidth(drawnWidth(width));
}

}  // namespace lorvane
