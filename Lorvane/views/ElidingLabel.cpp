// A one-line label that elides its text to its width.
#include "Lorvane/views/ElidingLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace lorvane {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    // Titles come from the catalog or the user: never markup.
    setTextFormat(Qt::PlainText);
}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, shownText());
}

}  // namespace lorvane
