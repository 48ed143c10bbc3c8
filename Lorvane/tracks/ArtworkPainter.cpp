// Drawing artwork and its placeholder.
#include "Lorvane/tracks/ArtworkPainter.h"

#include <QPainterPath>

#include <algorithm>
#include <utility>

#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

namespace {

constexpr QRgb placeholderFill = 0x2A2C31;

// The placeholder's ground and what stands on it: the symbol asked for, a note for an empty title,
// else the title's initials.
void paintPlaceholder(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& rect, double radius,
                      const QString& title, const ArtworkPainter::Shape& shape) {
    const double size = rect.width();
    tamsel::fillRounded(painter, rect, radius, QColor(placeholderFill));
    if (!shape.placeholderSymbol.isEmpty()) {
        const double symbol = ArtworkPainter::placeholderSymbolSide * size / 156;
        tamsel::SymbolPainter::paint(
            painter, QRectF(rect.center().x() - symbol / 2, rect.center().y() - symbol / 2, symbol, symbol),
            shape.placeholderSymbol, QColor(ArtworkPainter::placeholderSymbolColour), symbols);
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

void clipToShape(QPainter& painter, const QRectF& rect, double radius) {
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
}

// Aspect fill: the shorter side fits, the rest is cut off by the clip.
void paintPicture(QPainter& painter, const QRectF& rect, const QImage& picture) {
    const QSizeF source = picture.size();
    const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
    const QSizeF drawn = source * scale;
    painter.drawImage(QRectF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2,
                             drawn.width(), drawn.height()),
                      picture);
}

// What a clipped square shows but for its size: the picture's contents (an image changed or
// decoded again has another cache key), or what the placeholder draws, with the corner radius
// and the painter's hints and font, which the clip's edge and the initials follow.
tamsel::PaintCache::ImageKey clippedKey(const QPainter& painter, double radius, const QImage* picture,
                                        const QString& title, const ArtworkPainter::Shape& shape) {
    const double hints = double(int(painter.renderHints()));
    if (picture != nullptr) {
        return {.name = QStringLiteral("artwork.picture"), .color = quint64(picture->cacheKey()), .first = radius,
                .second = hints};
    }
    QString name;
    if (!shape.placeholderSymbol.isEmpty()) {
        name = QStringLiteral("artwork.symbol ") + shape.placeholderSymbol;
    } else if (title.isEmpty()) {
        name = QStringLiteral("artwork.note");
    } else {
        name = QStringLiteral("artwork.initials ") + ArtworkGeometry::initials(title);
    }
    // A symbol's inset text and the initials are set in the painter's font.
    name += QLatin1Char('\n') + painter.font().key();
    return {.name = std::move(name), .first = radius, .second = hints};
}

}  // namespace

void ArtworkPainter::paint(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& rect, const QImage* picture,
                           const QString& title, Shape shape) {
    const double size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = ArtworkGeometry::cornerRadius(size, shape.circular, shape.albumCase);
    const bool hasPicture = picture && !picture->isNull();
    const auto paintClipped = [&](QPainter& target, const QRectF& area) {
        clipToShape(target, area, radius);
        if (hasPicture) {
            paintPicture(target, area, *picture);
        } else {
            paintPlaceholder(target, symbols, area, radius, title, shape);
        }
    };
    if (!hasPicture && !shape.circular) {
        // A square placeholder's own rounded fill bounds it: no clip to draw through.
        paintPlaceholder(painter, symbols, rect, radius, title, shape);
    } else if (symbols != nullptr) {
        // Drawn through a clip, a square of artwork costs more than the rest of its card (the clip
        // sends every row through the slow path), and a page shows the same covers and the same
        // round placeholders again on every switch: the clipped square is kept as an image in the
        // window's cache, drawn through the same clip once.
        symbols->draw(painter, rect, clippedKey(painter, radius, hasPicture ? picture : nullptr, title, shape),
                      paintClipped);
    } else {
        paintClipped(painter, rect);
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
