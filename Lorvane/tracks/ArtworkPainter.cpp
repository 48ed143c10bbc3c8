// Drawing artwork and its placeholder.
#include "Lorvane/tracks/ArtworkPainter.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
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

bool whole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

// A channel-wise product of a premultiplied pixel and a coverage, rounded as the raster engine
// rounds the coverage of its clip.
QRgb weighed(QRgb pixel, uint coverage) {
    uint redBlue = (pixel & 0xff00ff) * coverage;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * coverage;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// A picture at exactly the device pixels of its square, as the artwork pipeline loads it, is
// drawn without the clip: the clip sends every row of the copy through the slow path, which costs
// far more than the pixels. The copy is weighed pixel by pixel by the clip's coverage (kept in the
// window's cache per size and radius) and laid over the painter as the clipped drawing would be.
// False where the picture needs scaling or the painter would blend it otherwise.
bool paintRoundedCopy(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& rect, const QImage& picture,
                      double radius) {
    if (symbols == nullptr || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    const QImage::Format format = picture.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) return false;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0) {
        return false;
    }
    const QRectF device = transform.mapRect(rect);
    if (!whole(device.left()) || !whole(device.top()) || !whole(device.width() - picture.width()) ||
        !whole(device.height() - picture.height()) || std::round(device.width()) != picture.width() ||
        std::round(device.height()) != picture.height()) {
        return false;
    }
    const double scale = transform.m11();
    QImage coverage(picture.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.setDevicePixelRatio(scale);
    coverage.fill(Qt::transparent);
    {
        QPainter canvas(&coverage);
        canvas.setRenderHints(painter.renderHints());
        symbols->draw(canvas, QRectF(QPointF(0, 0), rect.size()),
                      {.name = QStringLiteral("artwork.coverage"), .first = radius,
                       .second = double(int(painter.renderHints()))},
                      [radius](QPainter& target, const QRectF& area) {
                          clipToShape(target, area, radius);
                          target.fillRect(area, Qt::white);
                      });
    }
    QImage rounded = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    rounded.setDevicePixelRatio(scale);
    const int width = rounded.width();
    const int height = rounded.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(rounded.scanLine(y));
        const auto* weights = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (const uint weight = qAlpha(weights[x]); weight != 255) row[x] = weighed(row[x], weight);
        }
    }
    // At whole pixels and its own size the copy takes the straight path, not the sampling one.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect.topLeft(), rounded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return true;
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
        if (hasPicture && paintRoundedCopy(target, symbols, area, *picture, radius)) return;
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
