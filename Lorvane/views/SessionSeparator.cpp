// Separator.
#include "Lorvane/views/SessionSeparator.h"

#include "Lorvane/views/SessionStyles.h"

#include <QPainter>

#include <cmath>

namespace lorvane {

// Reserves whole pixels across the line's thickness, lets the layout stretch the widget along the
// other axis, and paints the line centred in that room. Mouse events pass through to whatever lies
// beneath.
SessionSeparator::SessionSeparator(bool vertical, double thickness, QWidget* parent)
    : QWidget(parent), vertical_(vertical), thickness_(thickness) {
    // A half-point line still needs a whole pixel of room; it is drawn half covered.
    const int room = std::max(1, static_cast<int>(std::ceil(thickness)));
    if (vertical_) {
        setFixedWidth(room);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(room);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF SessionSeparator::lineRect() const {
    if (vertical_) {
        // A thickness of 0.5 in a width of 1 starts at (1 - 0.5) / 2 = 0.25 and ends at 0.75.
        return QRectF((width() - thickness_) / 2, 0, thickness_, height());
    }
    return QRectF(0, (height() - thickness_) / 2, width(), thickness_);
}

QSize SessionSeparator::sizeHint() const {
    const int room = std::max(1, static_cast<int>(std::ceil(thickness_)));
    return vertical_ ? QSize(room, 1) : QSize(1, room);
}

void SessionSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Needed for fractional thicknesses: without it the line would cover whole pixels or none.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(lineRect(), SessionColors::withOpacity(SessionColors::separatorGrey, 0.55));
}

}  // namespace lorvane
