// The card's ground and its column.
#include "Lorvane/pages/ImportCardSurface.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

#include "TamselUI/RoundedFill.h"

#include <QPainter>

#include "Lorvane/views/CappedBoxLayout.h"
#include "Lorvane/views/TextScale.h"

namespace lorvane {

ImportCardSurface::ImportCardSurface(QWidget* parent) : QWidget(parent) {
    setMaximumWidth(int(std::lround(maximumWidth * TextScale::of(*this))));
    column_ = new CappedBoxLayout(QBoxLayout::TopToBottom, this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(0);
}

void ImportCardSurface::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // What the cap holds on a line at the default size it still holds at a larger one.
    if (event->type() == QEvent::FontChange) {
        setMaximumWidth(int(std::lround(maximumWidth * TextScale::of(*this))));
    }
}

void ImportCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tamsel::fillRounded(painter, QRectF(rect()), 16, QColor(19, 19, 22));
}

}  // namespace lorvane
