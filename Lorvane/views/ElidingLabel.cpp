// A one-line label that elides its text to its width.
#include "Lorvane/views/ElidingLabel.h"

#include "Lorvane/views/ElidingTextStyle.h"

namespace lorvane {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    // Titles come from the catalog or the user: never markup.
    setTextFormat(Qt::PlainText);
}

QString ElidingLabel::shownText() const {
    return ElidingTextStyle::shownText(text(), static_cast<int>(alignment()), fontMetrics(), contentsRect().width());
}

}  // namespace lorvane
