// Drawing artwork and its placeholder.
#include "Lorvane/tracks/ArtworkPainter.h"

#include <QPainterPath>

#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

void ArtworkPainter::paint(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& rect, const QImage* picture,
                           const QString& title, Shape shape) {
    const double size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = ArtworkGeometry::cornerRadius(size, shape.circular, shape.albumCase);
    const bool hasPicture = picture && !picture->isNull();
    // A placeholder's own shape bounds it, but a circle's initials reach past its edge.
    if (hasPicture || shape.circular) {
        QPainterPath clip;
        clip.addRoundedRect(rect, radius, radius);
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    if (hasPicture) {
        // Aspect fill: the shorter side fits, the rest is cut off by the clip.
        const QSizeF source = picture->size();
        const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
        const QSizeF drawn = source * scale;
        painter.drawImage(QRectF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          *picture);
    } else {
        tamsel::fillRounded(painter, rect, radius, QColor(0x2A2C31));
        if (!shape.placeholderSymbol.isEmpty()) {
            const double symbol = placeholderSymbolSide * size / 156;
            tamsel::SymbolPainter::paint(
                painter, QRectF(rect.center().x() - symbol / 2, rect.center().y() - symbol / 2, symbol, symbol),
                shape.placeholderSymbol, QColor(placeholderSymbolColour), symbols);
        } else if (title.isEmpty()) {
            const double symbol = ArtworkGeometry::symbolPointSize(size);
            tamsel::SymbolPainter::paint(
                painter, QRectF(rect.center().x() - symbol / 2, rect.center().y() - symbol / 2, symbol, symbol),
                QStringLiteral("music.note"), QColor(0x9B9EA6), symbols);
        } else {
            QFont font = painter.font();
            font.setPixelSize(std::max(1, static_cast<int>(ArtworkGeometry::initialsPointSize(size))));
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(QColor(0xB9BBC1));
            const double padding = size * 0.12;
            // Every card without artwork draws its initials on every paint: shaped once where the
            // window keeps its drawing.
            tamsel::drawLine(painter, symbols, rect.adjusted(padding, padding, -padding, -padding),
                             Qt::AlignLeft | Qt::AlignBottom, ArtworkGeometry::initials(title));
        }
    }
    painter.restore();
    if (!shape.albumCase || shape.circular) return;
    if (shape.caseImage != nullptr && !shape.caseImage->isNull()) {
        painter.drawImage(rect.topLeft(), *shape.caseImage);
    } else if (symbols != nullptr) {
        // The case's gradients and clipped shapes cost more to draw than the cover under them: a
        // card keeps them as an image in the window's cache, as a grid keeps its own.
        symbols->draw(painter, rect, {.name = QStringLiteral("album.case")},
                      [](QPainter& canvas, const QRectF& target) { AlbumCaseOverlay::paint(canvas, target); });
    } else {
        AlbumCaseOverlay::paint(painter, rect);
    }
}

}  // namespace lorvane
