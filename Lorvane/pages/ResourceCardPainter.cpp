// Drawing a resource card.
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/tracks/ArtworkPainter.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

namespace {

// The caption stands under the square artwork, as wide as the card.
QPoint captionOrigin(const ResourceCardLayout& layout, const QRect& card) {
    // The card's width stands for the artwork's height here; its full height includes the caption.
    return {card.left(), card.top() + card.width() + layout.captionGap()};
}

}  // namespace

// Draws the artwork first, then the badge over it, then the caption below. The caption must have
// been laid out for this same layout, since it is drawn here as it stands.
void ResourceCardPainter::paint(QPainter& painter, tamsel::PaintCache* symbols, const ResourceCardLayout& layout,
                                const QRect& card, const MusicResource& resource, const ResourceCardCaption& caption,
                                const QImage* picture, bool hovered, const QImage* caseImage,
                                const QString& placeholderSymbol) {
    const int size = card.width();
    const QRectF art(card.left(), card.top(), size, size);
    ArtworkPainter::paint(painter, symbols, art, picture, QString::fromStdString(resource.title),
                          {.circular = resource.id.kind == ResourceKind::artist,
                           .albumCase = resource.id.kind == ResourceKind::album,
                           .caseImage = caseImage,
                           .placeholderSymbol = placeholderSymbol});
    if (hovered) {
        // Saved and restored so that the badge's antialiasing, pen and brush don't carry over to
        // the caption or to the caller.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = layout.badgeSide();
        const int inset = layout.badgeInset();
        const int margin = layout.badgeArrowMargin();
        // Measured back from the artwork's bottom right corner. On a default card at the origin
        // the disc runs from 156 - 8 - 27 = 121 to 148 both ways, and its margin of 7 leaves the
        // arrow 13 points.
        const QRectF disc(art.right() - inset - side, art.bottom() - inset - side, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, qRound(0.48 * 255)));
        painter.drawEllipse(disc);
        tamsel::SymbolPainter::paint(painter, disc.adjusted(margin, margin, -margin, -margin), QStringLiteral("arrow.up.right"),
                                     QColor(SessionColors::brightText), symbols);
        painter.restore();
    }
    caption.paint(painter, captionOrigin(layout, card));
}

QString ResourceCardPainter::toolTipAt(const ResourceCardLayout& layout, const QRect& card,
                                       const MusicResource& resource, const ResourceCardCaption& caption,
                                       QPoint point) {
    // The caption tests points from its own top left corner, so the origin is subtracted first. Qt
    // may show tool tip text as rich text, so the title is escaped to keep its characters from
    // being read as markup.
    return caption.toolTipAt(point - captionOrigin(layout, card))
        .value_or(QString::fromStdString(resource.title).toHtmlEscaped());
}

void ResourceCardPainter::paintFocus(QPainter& painter, const QRect& card, const QColor& accent, bool circular) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF art(card.left(), card.top(), card.width(), card.width());
    auto stroke = [&](const QColor& color, double width, double inset) {
        painter.setPen(QPen(color, width));
        const QRectF ring = art.adjusted(inset, inset, -inset, -inset);
        if (circular) {
            painter.drawEllipse(ring);
        } else {
            // The corner radius shrinks as the inset grows, 8 at an inset of 1 and 6.25 at 2.75,
            // so the two strokes curve around the same centres.
            painter.drawRoundedRect(ring, 8 - inset + 1, 8 - inset + 1);
        }
    };
    // A pen is centred on its path: this stroke covers 0 to 2 points inside the artwork's edge and
    // the dark one 2 to 3.5, so they touch without overlapping and nothing spills outside the
    // cover.
    stroke(accent, 2, 1);
    // A dark edge between the ring and the cover: on a cover of the accent's own colour, or any
    // bright one, the ring still reads as a ring.
    stroke(QColor(0, 0, 0, 190), 1.5, 2.75);
    painter.restore();
}

}  // namespace lorvane
