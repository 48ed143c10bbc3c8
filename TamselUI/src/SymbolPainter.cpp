// Tinted symbol drawing: the icon's "currentColor" becomes the tint before rendering.
#include "TamselUI/SymbolPainter.h"

#include "TamselUI/SymbolCache.h"

#include <QSvgRenderer>

namespace tamsel {
namespace {

QRectF squareIn(const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void paintUnknown(QPainter& painter, const QRectF& square, const QColor& color) {
    painter.setPen(QPen(color, 1));
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}

void paintSymbol(QPainter& painter, const QRectF& square, const SymbolCache::Symbol& symbol, const QColor& opaque) {
    if (!symbol.known) {
        paintUnknown(painter, square, opaque);
        return;
    }
    symbol.renderer->render(&painter, square);
    if (!symbol.inset.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, static_cast<int>(square.height() * 0.5)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(opaque);
        painter.drawText(square, Qt::AlignCenter, symbol.inset);
    }
}

}  // namespace

void SymbolPainter::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                          SymbolCache* cache) {
    const QRectF square = squareIn(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * color.alphaF());
    const QColor opaque(color.red(), color.green(), color.blue());
    if (cache != nullptr) {
        paintSymbol(painter, square, cache->symbol(name, opaque), opaque);
    } else {
        paintSymbol(painter, square, SymbolCache::load(name, opaque), opaque);
    }
    painter.restore();
}

}  // namespace tamsel
