// Drawing a resource card.
#include "Lorvane/pages/ResourceCardPainter.h"

#include <QFontMetrics>
#include <QTextLayout>

#include "Lorvane/pages/DetailHeaderState.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

namespace {

// Draws up to `lines` lines of plain text wrapped at the width, the last one elided; answers the
// height used.
int drawLines(QPainter& painter, const QString& text, const QFont& font, const QColor& color, QPoint origin,
              int width, int lines) {
    if (text.isEmpty()) return 0;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList shown;
    int start = 0;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (i == lines - 1) {
            shown << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        } else {
            shown << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        start = line.textStart() + line.textLength();
        if (start >= text.size()) break;
    }
    layout.endLayout();
    painter.setFont(font);
    painter.setPen(color);
    int y = origin.y();
    for (const QString& line : shown) {
        painter.drawText(QRect(origin.x(), y, width, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
    return y - origin.y();
}

}  // namespace

QString ResourceCardPainter::releaseLine(const MusicResource& resource, const QLocale& locale) {
    if (resource.id.kind != ResourceKind::album || !resource.releaseDate) return {};
    return DetailHeaderState::releaseDateText(*resource.releaseDate, locale);
}

void ResourceCardPainter::paint(QPainter& painter, tamsel::PaintCache* symbols, const QRect& card,
                                const MusicResource& resource, const QImage* picture, bool hovered,
                                const QLocale& locale, const QImage* caseImage) {
    const int size = card.width();
    const QRectF art(card.left(), card.top(), size, size);
    ArtworkPainter::paint(painter, symbols, art, picture, QString::fromStdString(resource.title),
                          {.circular = resource.id.kind == ResourceKind::artist,
                           .albumCase = resource.id.kind == ResourceKind::album,
                           .caseImage = caseImage});
    if (hovered) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(art.right() - 8 - 27, art.bottom() - 8 - 27, 27, 27);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, qRound(0.48 * 255)));
        painter.drawEllipse(disc);
        tamsel::SymbolPainter::paint(painter, disc.adjusted(7, 7, -7, -7), QStringLiteral("arrow.up.right"),
                                     QColor(244, 244, 245), symbols);
        painter.restore();
    }
    int y = card.top() + size + ResourceCardLayout::captionGap;
    const QColor bright = SessionColors::opaque(SessionColors::brightText);
    const QColor grey = SessionColors::opaque(SessionColors::mutedText);
    const int title = drawLines(painter, QString::fromStdString(resource.title), ResourceCardLayout::titleFont(),
                                bright, QPoint(card.left(), y), size, 2);
    if (title > 0) y += title + ResourceCardLayout::lineGap;
    const int subtitle = drawLines(painter, QString::fromStdString(resource.subtitle),
                                   ResourceCardLayout::subtitleFont(), grey, QPoint(card.left(), y), size, 2);
    if (subtitle > 0) y += subtitle + ResourceCardLayout::lineGap;
    const QString date = releaseLine(resource, locale);
    if (!date.isEmpty()) drawLines(painter, date, ResourceCardLayout::dateFont(), grey, QPoint(card.left(), y), size, 1);
}

}  // namespace lorvane
