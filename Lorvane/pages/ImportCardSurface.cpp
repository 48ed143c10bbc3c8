// The card's ground and its column.
#include "Lorvane/pages/ImportCardSurface.h"

#include <algorithm>
#include <cmath>

#include "TamselUI/RoundedFill.h"

#include <QPainter>

#include "Lorvane/views/CappedBoxLayout.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/TextScale.h"

namespace lorvane {

ImportCardSurface::ImportCardSurface(QWidget* parent) : QWidget(parent) {
    ImportCardSurface::fitToText();
    FontFollower::follow(this, [this] { fitToText(); });
    column_ = new CappedBoxLayout(QBoxLayout::TopToBottom, this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(0);
}

void ImportCardSurface::fitToText() {
    // What the cap holds on a line at the default size it still holds at a larger one.
    setMaximumWidth(int(std::lround(maximumWidth * TextScale::of(*this))));
}

void ImportCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tamsel::fillRounded(painter, QRectF(rect()), 16, QColor(19, 19, 22));
}

}  // namespace lorvane
