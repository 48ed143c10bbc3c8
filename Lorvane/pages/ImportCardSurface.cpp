// The card's ground and its column.
#include "Lorvane/pages/ImportCardSurface.h"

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
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(19, 19, 22));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

}  // namespace lorvane
