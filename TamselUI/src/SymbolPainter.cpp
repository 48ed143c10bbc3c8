// Tinted symbol drawing: the icon's "currentColor" becomes the tint before rendering.
#include "TamselUI/SymbolPainter.h"

#include "TamselUI/PaintCache.h"

#include <QSvgRenderer>

namespace tamsel {
namespace {

// Draws a named symbol in the largest centred square of a rectangle. The symbol comes from the
// caller's cache, or is loaded for this one draw when there is none. A known symbol is rendered
// and its inset text laid on top; an unknown one becomes a box with a question mark. The painter's
// state is saved and restored around it all.
QRectF squareIn(const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void paintUnknown(QPainter& painter, const QRectF& square, const QColor& color) {
    painter.setPen(QPen(color, 1));
    // The half-point inset keeps the one-point pen, which straddles the line, within the square.
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}

void paintInset(QPainter& painter, const QRectF& square, const PaintCache::Symbol& symbol, const QColor& opaque) {
    if (!symbol.inset.isEmpty()) {
        QFont font = painter.font();
        // Half the square's height, and at least 1, because QFont does not accept a pixel size of
        // zero.
        font.setPixelSize(std::max(1, static_cast<int>(square.height() * 0.5)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(opaque);
        painter.drawText(square, Qt::AlignCenter, symbol.inset);
    }
}

}  // namespace

void SymbolPainter::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                          PaintCache* cache) {
    const QRectF square = squareIn(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Transparency is applied through the painter, and the symbol is tinted with the opaque
    // colour. Outline and inset thus fade alike, and an opacity already set still counts: 0.5 with
    // an alpha of 0.6 draws at 0.3.
    painter.setOpacity(painter.opacity() * color.alphaF());
    const QColor opaque(color.red(), color.green(), color.blue());
    PaintCache::Symbol loaded;
    const PaintCache::Symbol& symbol = cache != nullptr ? cache->symbol(name, opaque)
                                                        : (loaded = PaintCache::load(name, opaque));
    if (!symbol.known) {
        paintUnknown(painter, square, opaque);
    } else {
        if (cache != nullptr) {
            // The outline's image is kept; the inset's text follows the painter's font.
            cache->draw(painter, square, {name, quint64(opaque.rgba64())},
                        [&symbol](QPainter& target, const QRectF& area) { symbol.renderer->render(&target, area); });
        } else {
            symbol.renderer->render(&painter, square);
        }
        paintInset(painter, square, symbol, opaque);
    }
    painter.restore();
}

}  // namespace tamsel
