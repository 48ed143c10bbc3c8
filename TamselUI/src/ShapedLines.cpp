// Laying a line out once as the painter's drawText would, and placing it in its rectangle the same
// way on every draw.
#include "TamselUI/ShapedLines.h"

#include <QTextOption>

#include <algorithm>

namespace tamsel {
namespace {

// What drawText would lay out or draw otherwise than as one plain line.
bool plainLine(const QString& text, const QFont& font) {
    if (text.isEmpty() || font.underline() || font.overline() || font.strikeOut()) return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(0x9c) ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

}  // namespace

ShapedLines::ShapedLines(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

ShapedLines::~ShapedLines() = default;

const ShapedLines::Line& ShapedLines::lineOf(const Key& key) {
    if (const auto found = lines_.find(key); found != lines_.end()) return found->second;
    if (lines_.size() >= capacity_) lines_.clear();
    // Laid out as drawText lays out a line that does not wrap: the painter's direction, left
    // alignment (the rectangle places the line), trailing spaces counted, no width to wrap at.
    Line line;
    line.layout = std::make_unique<QTextLayout>(key.text, key.font);
    QTextOption option;
    option.setTextDirection(key.direction);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    line.layout->setTextOption(option);
    line.layout->setCacheEnabled(true);
    line.layout->beginLayout();
    QTextLine first = line.layout->createLine();
    if (first.isValid()) {
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
        line.width = first.naturalTextWidth();
        line.advance = first.horizontalAdvance();
        // Unrounded, as drawText places the line (the line's own height is rounded up).
        line.height = first.ascent() + first.descent();
    }
    const bool more = line.layout->createLine().isValid();
    line.layout->endLayout();
    if (!first.isValid() || more) line.layout.reset();
    return lines_.emplace(key, std::move(line)).first->second;
}

void ShapedLines::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text) {
    // Which side the line goes to, as drawText reads the alignment: leading and trailing (the
    // plain left and right) turn over in a right-to-left painter.
    Qt::Alignment visual = alignment;
    if (!(visual & Qt::AlignHorizontal_Mask)) visual |= Qt::AlignLeft;
    if (!(visual & Qt::AlignAbsolute) && (visual & (Qt::AlignLeft | Qt::AlignRight))) {
        if (painter.layoutDirection() == Qt::RightToLeft) visual ^= (Qt::AlignLeft | Qt::AlignRight);
    }
    const Qt::Alignment horizontal = visual & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    const bool centred = horizontal == Qt::AlignHCenter;
    const bool handled = (horizontal == Qt::AlignLeft || centred) &&
                         (alignment & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) == 0 &&
                         !(alignment & Qt::AlignBaseline);
    const QFont& font = painter.font();
    const Line* line = handled && plainLine(text, font) ? &lineOf({text, font, painter.layoutDirection()}) : nullptr;
    if (line == nullptr || line->layout == nullptr) {
        painter.drawText(rect, int(alignment), text);
        return;
    }
    // Centring is rounded to device pixels as drawText does, for paint engines that place text
    // otherwise at fractions.
    const QTransform& transform = painter.deviceTransform();
    const bool scaledOnly = transform.type() <= QTransform::TxScale;
    double top = 0;
    if (alignment & Qt::AlignBottom) {
        top = rect.height() - line->height;
    } else if (alignment & Qt::AlignVCenter) {
        top = (rect.height() - line->height) / 2;
        if (scaledOnly && transform.m22() != 0) top = -qRound(-top * transform.m22()) / transform.m22();
    }
    // The extent that tells whether the line fits is centred by the text's width and rounded, the
    // line itself by its advance.
    double boundsLeft = 0;
    double left = 0;
    if (centred) {
        boundsLeft = (rect.width() - line->width) / 2;
        if (scaledOnly && transform.m11() != 0) boundsLeft = qRound(boundsLeft * transform.m11()) / transform.m11();
        left = (rect.width() - line->advance) / 2;
    }
    // A line that reaches past its rectangle is clipped to it, as drawText clips it (a title a
    // fraction wider than the button measured for it); drawText then leaves its vertical place
    // unrounded.
    if (!rect.contains(QRectF(rect.x() + boundsLeft, rect.y() + top, line->width, line->height))) {
        double clippedTop = 0;
        if (alignment & Qt::AlignBottom) {
            clippedTop = rect.height() - line->height;
        } else if (alignment & Qt::AlignVCenter) {
            clippedTop = (rect.height() - line->height) / 2;
        }
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        line->layout->lineAt(0).draw(&painter, QPointF(rect.x() + left, rect.y() + clippedTop));
        painter.restore();
        return;
    }
    line->layout->lineAt(0).draw(&painter, QPointF(rect.x() + left, rect.y() + top));
}

}  // namespace tamsel
