// Drawing and pointer state of a quiet icon button.
#include "Lorvane/tracks/IconButton.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

#include "Lorvane/tracks/TrackRowPainter.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

IconButton::IconButton(const QString& symbol, const QSizeF& area, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), area_(area), symbolSize_(symbolSize) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
    tamsel::WindowFocusRings::setShape(this, tamsel::RingShape::capsule);
}

void IconButton::setSymbol(const QString& symbol) {
    if (symbol_ == symbol) return;
    symbol_ = symbol;
    update();
}

void IconButton::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    update();
}

// The area grows by as much as the symbol, so the margin around the symbol stays as it is at the
// default size, as the header's navigation buttons keep theirs.
QSize IconButton::sizeHint() const {
    const double grown = shownSymbolSize() - symbolSize_;
    return QSizeF(area_.width() + grown, area_.height() + grown).toSize();
}

// Never smaller than at the default size: a parent's smaller caption font must not shrink it.
double IconButton::shownScale() const { return TextScale::of(*this); }

double IconButton::shownSymbolSize() const { return symbolSize_ * shownScale(); }

void IconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) setFixedSize(sizeHint());
    QAbstractButton::changeEvent(event);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TrackRowPainter::paintIconButton(painter, tamsel::PaintCache::of(this), QRectF(rect()), symbol_, color_,
                                     shownSymbolSize(), hovered_, isDown(), isEnabled());
}

void IconButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace lorvane
