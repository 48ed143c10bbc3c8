// Drawing artwork and its placeholder.
#include "Lorvane/tracks/ArtworkPainter.h"

#include <QPainterPath>

#include "Lorvane/tracks/ArtworkGeometry.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

void ArtworkPainter::paint(QPainter& painter, const QRectF& rect, const QImage* picture, const QString& title,
                           Shape shape) {
    const double size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const double radius = ArtworkGeometry::cornerRadius(size, shape.circular, shape.albumCase);
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    if (picture && !picture->isNull()) {
        // Aspect fill: the shorter side fits, the rest is cut off by the clip.
        const QSizeF source = picture->size();
        const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
        const QSizeF drawn = source * scale;
        painter.drawImage(QRectF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          *picture);
    } else {
        painter.fillRect(rect, QColor(0x2A2C31));
        if (title.isEmpty()) {
            const double symbol = ArtworkGeometry::symbolPointSize(size);
            tamsel::SymbolPainter::paint(painter,
                                         QRectF(rect.center().x() - symbol / 2, rect.center().y() - symbol / 2, symbol,
                                                symbol),
                                         QStringLiteral("music.note"), QColor(0x9B9EA6));
        } else {
            QFont font = painter.font();
            font.setPixelSize(std::max(1, static_cast<int>(ArtworkGeometry::initialsPointSize(size))));
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(QColor(0xB9BBC1));
            const double padding = size * 0.12;
            painter.drawText(rect.adjusted(padding, padding, -padding, -padding), Qt::AlignLeft | Qt::AlignBottom,
                             ArtworkGeometry::initials(title));
        }
    }
    painter.restore();
    if (shape.albumCase && !shape.circular) {
        // The case: a spine shadow along the leading edge and a faint rim.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient spine(rect.topLeft(), QPointF(rect.left() + size * 0.08, rect.top()));
        spine.setColorAt(0, QColor(0, 0, 0, 90));
        spine.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(rect.topLeft(), QSizeF(size * 0.08, size)), spine);
        painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.restore();
    }
}

}  // namespace lorvane
