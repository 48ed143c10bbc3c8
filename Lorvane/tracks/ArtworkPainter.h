// Paints a square of artwork: the picture scaled to fill, or the placeholder with the title's
// initials (a note symbol for an empty title), clipped to the shape's corners. Shared by the
// artwork view and the song list's delegate.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tamsel {
class PaintCache;
}

namespace lorvane {

struct ArtworkPainter {
    struct Shape {
        bool circular = false;
        bool albumCase = false;
        // The album case drawn ahead (AlbumCaseOverlay::rendered at the rectangle's size), laid
        // over the cover instead of drawing the case's shapes again.
        const QImage* caseImage = nullptr;
        // Without a picture, this symbol centred on the placeholder instead of the initials.
        QString placeholderSymbol{};
    };
    // The placeholder symbol's side on a 156-point square, and its colour.
    static constexpr double placeholderSymbolSide = 38;
    static constexpr QRgb placeholderSymbolColour = 0xB8BDC7;
    static void paint(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& rect, const QImage* picture,
                      const QString& title, Shape shape);
};

}  // namespace lorvane
