// The card's ground and its column.
#include "Lorvane/pages/ImportCardSurface.h"

#include "TamselUI/RoundedFill.h"

#include <QPainter>

#include "Lorvane/views/CappedBoxLayout.h"

namespace lorvane {

ImportCardSurface::ImportCardSurface(QWidget* parent) : QWidget(parent) {
    setMaximumWidth(maximumWidth);
    column_ = new CappedBoxLayout(QBoxLayout::TopToBottom, this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(0);
}

void ImportCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tamsel::fillRounded(painter, QRectF(rect()), 16, QColor(19, 19, 22));
}

}  // namespace lorvane
