// Equal-width digit layout.
#include "TamselUI/TabularDigits.h"

#include <QFontMetrics>

namespace tamsel {

// Lays out text so that changing digits do not shift their neighbours: every digit gets a cell as
// wide as the widest of 0 to 9, and other characters keep their own advance. TabularLabel takes
// its size hint from the same sums that draw uses to step along, so the two must change together.
int TabularDigits::digitCell(const QFont& font) {
    const QFontMetrics metrics(font);
    int cell = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(digit)));
    }
    return cell;
}

int TabularDigits::width(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const int cell = digitCell(font);
    int total = 0;
    for (const QChar c : text) {
        total += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    }
    return total;
}

void TabularDigits::draw(QPainter& painter, const QRect& rect, const QString& text) {
    const QFontMetrics metrics(painter.font());
    const int cell = digitCell(painter.font());
    int x = rect.left();
    for (const QChar c : text) {
        const int advance = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        // Each character is drawn alone and centred in its cell, so a narrow "1" has equal space
        // on both sides.
        painter.drawText(QRect(x, rect.top(), advance, rect.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, QString(c));
        x += advance;
    }
}

TabularLabel::TabularLabel(QString text, QFont font, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
    setFont(font);
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabularLabel::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    // Going from "1:11" to "2:45" keeps the width, but "9:59" to "10:00" adds a cell, so the
    // layout has to ask again.
    updateGeometry();
    update();
}

void TabularLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize TabularLabel::sizeHint() const {
    return {TabularDigits::width(font(), text_), QFontMetrics(font()).height()};
}

void TabularLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Until a valid colour is set, the text follows the palette.
    painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
    TabularDigits::draw(painter, rect(), text_);
}

}  // namespace tamsel
