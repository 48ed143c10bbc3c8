// Line-limited text.
#include "TamselUI/ClampedText.h"

#include <QPainter>
#include <QTextLayout>

namespace tamsel {

ClampedText::ClampedText(QString text, QFont font, int maxLines, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), maxLines_(std::max(1, maxLines)) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth(), and wrapped text would get the
    // height of one line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_);
}

void ClampedText::setText(const QString& text) {
    text_ = text;
    // No width that passes the guard in lines() equals -1, so the next call lays the new text out
    // again.
    linesWidth_ = -1;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ClampedText::setColor(const QColor& color) {
    color_ = color;
    update();
}

// Breaks the whole text at the given width, then keeps at most maxLines_ of the pieces. Both
// heightForWidth() and paintEvent() take their lines from here, so the height asked for matches
// what is drawn. Empty text or a width of zero or less gives no lines.
QStringList ClampedText::lines(int width) const {
    QStringList result;
    if (text_.isEmpty() || width <= 0) {
        return result;
    }
    // One result is kept, for the last width and font. Text is not compared, so a change of text
    // has to reset linesWidth_.
    if (width == linesWidth_ && font() == linesFont_) return lines_;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read, as it decides where the line
        // breaks and where the next one starts.
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetrics metrics(font());
    for (int i = 0; i < ranges.size() && i < maxLines_; ++i) {
        // Only a line that has more text after it is elided. With maxLines_ = 2 and five ranges, i
        // = 1 takes all the text from the second range on and cuts it to the width; with two
        // ranges both are kept as they are.
        const bool last = i == maxLines_ - 1 && ranges.size() > maxLines_;
        if (last) {
            result.append(metrics.elidedText(text_.mid(ranges[i].first).simplified(),
                                             Qt::ElideRight, width));
        } else {
            result.append(text_.mid(ranges[i].first, ranges[i].second).trimmed());
        }
    }
    linesWidth_ = width;
    linesFont_ = font();
    lines_ = result;
    return result;
}

QSize ClampedText::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
}

QSize ClampedText::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")) + 1, metrics.height()};
}

int ClampedText::heightForWidth(int width) const {
    const QFontMetrics metrics(font());
    // Empty text still takes the height of one line.
    return std::max<qsizetype>(1, lines(width).size()) * metrics.lineSpacing();
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace tamsel
