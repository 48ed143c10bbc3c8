// Symbol widget.
#include "TamselUI/SymbolView.h"

#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace tamsel {

// Shows one symbol, sized from a font so that it matches text beside it. Setters that affect the
// size also update the layout, while a new name or colour just repaints. Mouse events pass through
// to whatever lies beneath.
SymbolView::SymbolView(QString name, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), font_(std::move(font)), color_(std::move(color)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setName(const QString& name) {
    if (name_ != name) {
        name_ = name;
        update();
    }
}

void SymbolView::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void SymbolView::setSymbolFont(const QFont& font) {
    font_ = font;
    updateGeometry();
    update();
}

void SymbolView::setFrameWidth(int width) {
    frameWidth_ = width;
    updateGeometry();
}

int SymbolView::symbolSide() const {
    // pixelSize() is -1 for a font set in points, so the ascent stands in. A 13-pixel font gives a
    // side of 15.
    const int pixels = font_.pixelSize() > 0 ? font_.pixelSize() : QFontMetrics(font_).ascent();
    return std::max(1, pixels + 2);
}

QSize SymbolView::sizeHint() const {
    const int height = std::max(symbolSide(), QFontMetrics(font_).height());
    // A frame width changes the room taken, not the symbol: a side of 15 in a frame of 20 is
    // centred with 2.5 on each side.
    return {frameWidth_ > 0 ? frameWidth_ : symbolSide(), height};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = symbolSide();
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    SymbolPainter::paint(painter, square, name_, color_, PaintCache::of(this));
}

}  // namespace tamsel
