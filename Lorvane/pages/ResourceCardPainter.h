// Paints one resource card: the artwork (round for an artist, in its case for an album), the
// hover badge at its bottom-trailing corner, and the caption laid out ahead. Shared by the card
// grid and the shelves.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "LorvaneCore/model/MusicResource.h"

namespace tamsel {
class PaintCache;
}

namespace lorvane {

struct ResourceCardPainter {
    // `card` is as wide as the layout's cards; `caseImage`, when given, is the album case drawn
    // ahead at that width.
    static void paint(QPainter& painter, tamsel::PaintCache* symbols, const ResourceCardLayout& layout,
                      const QRect& card, const MusicResource& resource, const ResourceCardCaption& caption,
                      const QImage* picture, bool hovered, const QImage* caseImage = nullptr,
                      const QString& placeholderSymbol = {});
    // The tool tip at `point` on the card: the release line's note over that line, else the title.
    static QString toolTipAt(const ResourceCardLayout& layout, const QRect& card, const MusicResource& resource,
                             const ResourceCardCaption& caption, QPoint point);
    // The keyboard's mark on the current card: a ring in the accent colour around its artwork.
    static void paintFocus(QPainter& painter, const QRect& card, const QColor& accent, bool circular);
};

}  // namespace lorvane
