// Paints one resource card: the artwork (round for an artist, in its case for an album), the
// hover badge at its bottom-trailing corner, and the caption: the title and subtitle in at most
// two lines each and, for an album with a release date, the date read in UTC. Shared by the card
// grid and the shelves.
#pragma once

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRect>

#include "LorvaneCore/model/MusicResource.h"

namespace tamsel {
class PaintCache;
}

namespace lorvane {

struct ResourceCardPainter {
    // The caption's release line, or empty for anything but a dated album.
    static QString releaseLine(const MusicResource& resource, const QLocale& locale);
    // `caseImage`, when given, is the album case drawn ahead at the card's width.
    static void paint(QPainter& painter, tamsel::PaintCache* symbols, const QRect& card, const MusicResource& resource,
                      const QImage* picture, bool hovered, const QLocale& locale, const QImage* caseImage = nullptr);
};

}  // namespace lorvane
