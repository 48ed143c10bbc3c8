// The card's ground and its height for wrapped texts.
#include "Lorvane/pages/ImportCardSurface.h"

#include <QPainter>

namespace lorvane {

ImportCardSurface::ImportCardSurface(QWidget* parent) : QWidget(parent) {
    setMaximumWidth(maximumWidth);
    column_ = new QVBoxLayout(this);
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

// Wrapped texts ask for their height at the width the card gets; the page's column does not ask,
// so the card holds that height itself and no line is cut.
void ImportCardSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int needed = layout()->heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

}  // namespace lorvane
