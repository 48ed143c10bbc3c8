// Tinted symbol drawing: the icon's "currentColor" becomes the tint before rendering.
#include "TamselUI/SymbolPainter.h"

#include "TamselUI/SymbolCatalog.h"

#include <QFile>
#include <QSvgRenderer>

namespace tamsel {
namespace {

// The bundled icons are outlines. A ".fill" symbol is its outline filled as well, unless it is a
// circle with a mark inside, which a fill in the same colour would hide.
bool paintsFilled(const QString& name) {
    return name.endsWith(QStringLiteral(".fill")) && !name.contains(QStringLiteral(".circle"));
}

QByteArray tinted(const QString& resource, const QColor& color, bool filled) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    if (filled) {
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    }
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

QRectF squareIn(const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void paintUnknown(QPainter& painter, const QRectF& square, const QColor& color) {
    painter.setPen(QPen(color, 1));
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

void SymbolPainter::paint(QPainter& painter, const QRectF& rect, const QString& name,
                          const QColor& color) {
    const QRectF square = squareIn(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * color.alphaF());
    const QColor opaque(color.red(), color.green(), color.blue());
    const auto resolved = SymbolCatalog::resolve(name.toStdString());
    if (!resolved) {
        paintUnknown(painter, square, opaque);
        painter.restore();
        return;
    }
    QSvgRenderer renderer(tinted(resolved->resource, opaque, paintsFilled(name)));
    renderer.render(&painter, square);
    if (!resolved->inset.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, static_cast<int>(square.height() * 0.5)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(opaque);
        painter.drawText(square, Qt::AlignCenter, resolved->inset);
    }
    painter.restore();
}

}  // namespace tamsel
