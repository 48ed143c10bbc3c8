// Wrapping, eliding and drawing a card's caption.
#include "Lorvane/pages/ResourceCardCaption.h"

#include <QFontMetrics>
#include <QTextLayout>

#include "Lorvane/pages/DetailHeaderState.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionStyles.h"

namespace lorvane {

namespace {

// Wraps plain text at the width into at most `count` lines, the last one elided.
QStringList wrapped(const QString& text, const QFont& font, int width, int count) {
    QStringList shown;
    if (text.isEmpty()) return shown;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (int i = 0; i < count; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The last permitted line takes all the text left from its start, not just the part the
        // layout fitted on it. Text that still overflows then ends in an ellipsis instead of being
        // cut silently, and a remainder that fits comes back whole. simplified() turns line breaks
        // into spaces, so the result is one line.
        if (i == count - 1) {
            shown << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        } else {
            shown << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        // Text used up before `count` is reached ends the loop, so a short title gives one entry
        // rather than an empty second line.
        if (line.textStart() + line.textLength() >= text.size()) break;
    }
    layout.endLayout();
    return shown;
}

}  // namespace

// Stacks the blocks from the top with a running offset, each wrapped at the card's width. The
// title, subtitle and date are copied in so that describes() can later compare them with the
// resource.
ResourceCardCaption ResourceCardCaption::of(const MusicResource& resource, const QLocale& locale,
                                            const ResourceCardLayout& layout) {
    const int width = layout.cardWidth();
    ResourceCardCaption caption;
    caption.title_ = resource.title;
    caption.subtitle_ = resource.subtitle;
    caption.releaseDate_ = resource.releaseDate;
    int top = 0;
    const auto add = [&](const QString& text, const QFont& font, const QColor& color, int count) {
        const QStringList shown = wrapped(text, font, width, count);
        if (shown.isEmpty()) return;
        const QFontMetrics metrics(font);
        for (const QString& line : shown) {
            QStaticText prepared(line);
            prepared.setTextFormat(Qt::PlainText);
            // Prepared with the same font that paint() sets, so the text is already laid out when
            // it is first drawn.
            prepared.prepare(QTransform(), font);
            // Centred in its line's height, as a line of text sits in its row.
            caption.lines_.push_back(Line{prepared, font, color, top + (metrics.lineSpacing() - metrics.height()) / 2});
            top += metrics.lineSpacing();
        }
        // The height is taken before the gap is added, so it ends at the last line drawn while the
        // next block still starts below the gap. One 20-point title line with a gap of 4 gives a
        // height of 20 and a next top of 24.
        caption.height_ = top;
        top += layout.lineGap();
    };
    const QColor bright = SessionColors::opaque(SessionColors::brightText);
    const QColor grey = SessionColors::opaque(SessionColors::mutedText);
    add(QString::fromStdString(resource.title), layout.titleFont(), bright, 2);
    add(QString::fromStdString(resource.subtitle), layout.subtitleFont(), grey, 2);
    if (resource.id.kind == ResourceKind::album && resource.releaseDate) {
        // Taken before add(), which moves `top` past the line and its gap. The rectangle spans the
        // card's full width, so the note also shows beside a short date.
        const int lineTop = top;
        add(DetailHeaderState::releaseDateText(*resource.releaseDate, locale), layout.dateFont(), grey, 1);
        caption.releaseLine_ = QRect(0, lineTop, width, caption.height_ - lineTop);
    }
    return caption;
}

void ResourceCardCaption::paint(QPainter& painter, QPoint origin) const {
    for (const Line& line : lines_) {
        painter.setFont(line.font);
        painter.setPen(line.color);
        painter.drawStaticText(origin + QPoint(0, line.top), line.text);
    }
}

std::optional<QString> ResourceCardCaption::toolTipAt(QPoint point) const {
    if (releaseLine_ && releaseLine_->contains(point)) return releaseDateToolTip();
    return std::nullopt;
}

QString ResourceCardCaption::releaseDateToolTip() {
    return lorvane::tr("Release date provided by Apple Music for this edition.");
}

// Compares just the fields that are drawn; the caller matches the id, and with it the kind that
// decides on a release line.
bool ResourceCardCaption::describes(const MusicResource& resource) const {
    return resource.title == title_ && resource.subtitle == subtitle_ && resource.releaseDate == releaseDate_;
}

}  // namespace lorvane
