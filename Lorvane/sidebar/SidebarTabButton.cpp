// Painting of a sidebar tab.
#include "Lorvane/sidebar/SidebarTabButton.h"

#include <QPainter>

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/NameToolTip.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {

// Draws a square button by hand from two flags: the chosen state, set from outside, and the hover
// state, set by the enter and leave events. Each change schedules a repaint, and painting reads
// both flags. Clicks come from QAbstractButton and do not select the tab, so the owner has to call
// setSelected.
SidebarTabButton::SidebarTabButton(QString symbol, QWidget* parent) : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    tamsel::WindowFocusRings::showsOwnFocus(this);
}

void SidebarTabButton::setSide(int side) {
    // The strip sets the side on every resize, so an unchanged size returns before it causes
    // layout work.
    if (size() == QSize(side, side)) return;
    setFixedSize(side, side);
    update();
}

void SidebarTabButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    // A reader hears the chosen tab as the window's other choices say theirs.
    setAccessibleDescription(selected ? tr("Selected") : QString());
    update();
}

bool SidebarTabButton::event(QEvent* event) {
    // The description is where a reader hears whether the tab is the chosen one.
    return NameToolTip::shown(*this, event) || QAbstractButton::event(event);
}

QColor SidebarTabButton::symbolColor() const {
    return selected_ ? SessionTheme::paletteOf(this).color() : QColor(SessionColors::inactiveIconGrey);
}

void SidebarTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = SessionStyles::navigationFill(
        {.enabled = isEnabled(), .pressed = isDown(), .hovered = hovered_, .selected = selected_},
        SessionTheme::paletteOf(this));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height turns the square into a circle: 16 for a side of 32.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    if (hasFocus()) {
        painter.setPen(QPen(SessionTheme::paletteOf(this).color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset and radius shrink together, so the ring stays concentric with the fill: 30 wide
        // with radius 15 in a 32 square. Half the pen is 0.75, which leaves the stroke inside the
        // widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0 - 1, height() / 2.0 - 1);
    }
    // The symbol takes half the square, as 16 points do in 32.
    const double side = height() / 2.0;
    tamsel::SymbolPainter::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), symbol_,
                                 symbolColor(), tamsel::PaintCache::of(this));
}

void SidebarTabButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void SidebarTabButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

}  // namespace lorvane
