// Drawing and pointer state of a quiet icon button.
#include "Lorvane/tracks/IconButton.h"

#include <QPainter>

#include "Lorvane/tracks/TrackRowPainter.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

IconButton::IconButton(const QString& symbol, const QSizeF& area, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), area_(area), symbolSize_(symbolSize) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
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

QSize IconButton::sizeHint() const { return area_.toSize(); }

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TrackRowPainter::paintIconButton(painter, tamsel::PaintCache::of(this), QRectF(rect()), symbol_, color_,
                                     symbolSize_, hovered_, isDown(), isEnabled());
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
