// Footer button of the menu panel.
#include "TamselUI/PanelFooterButton.h"

#include "TamselUI/Palette.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QPainter>

namespace tamsel {

// Draws a round 32 by 32 symbol button and tells a callback when it gains or loses focus. Painting
// is handed to paintButton through the painter set here. The focus and hide handlers share
// reportedFocus_, which holds the last state reported, so the same state is not reported twice in
// a row.
PanelFooterButton::PanelFooterButton(const QString& title, QString symbol, bool showsDot,
                                     QColor dotColor, std::function<void(bool)> focusChanged,
                                     QWidget* parent)
    : KitButton(parent), symbol_(std::move(symbol)), showsDot_(showsDot),
      dotColor_(std::move(dotColor)), focusChanged_(std::move(focusChanged)) {
    setToolTip(title);
    setAccessibleName(title);
    setFixedSize(32, 32);
    setPainter([this](QPainter& painter, const KitButton&) { paintButton(painter); });
}

QColor PanelFooterButton::circleFill() const {
    const ColorScheme scheme = environment().colorScheme;
    return isHovered() ? BrandPalette::hoverFill(scheme) : BrandPalette::faintFill(scheme);
}

bool PanelFooterButton::hitButton(const QPoint& pos) const {
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    // Squared lengths save a root. A press at (2, 2) lies 14 off the centre both ways, and 196 +
    // 196 = 392 is over 256, so the corners outside the circle do not react.
    return offset.x() * offset.x() + offset.y() * offset.y() <= 16.0 * 16.0;
}

void PanelFooterButton::paintButton(QPainter& painter) const {
    const ColorScheme scheme = environment().colorScheme;
    fillRounded(painter, rect(), capsule, circleFill());
    const int side = brandFont(TamselFont::footerSymbol).pixelSize();
    SymbolPainter::paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), symbol_,
                         systemColor(SystemColor::label, scheme), PaintCache::of(this));
    if (showsDot_) {
        // Drawn last, over the circle: from x = 24 to 32 at the top edge.
        fillRounded(painter, QRectF(width() - 8, 0, 8, 8), capsule, dotColor_);
    }
}

void PanelFooterButton::focusInEvent(QFocusEvent* event) {
    KitButton::focusInEvent(event);
    if (!reportedFocus_ && focusChanged_) {
        // Set before the call, so a callback that moves the focus again finds the flag up to date.
        reportedFocus_ = true;
        focusChanged_(true);
    }
}

void PanelFooterButton::focusOutEvent(QFocusEvent* event) {
    KitButton::focusOutEvent(event);
    if (reportedFocus_ && focusChanged_) {
        reportedFocus_ = false;
        focusChanged_(false);
    }
}

void PanelFooterButton::hideEvent(QHideEvent* event) {
    // Leaving the screen while focused counts as losing focus.
    if (reportedFocus_ && focusChanged_) {
        // With the flag cleared, a focus-out event that follows the hiding reports nothing more.
        reportedFocus_ = false;
        focusChanged_(false);
    }
    KitButton::hideEvent(event);
}

}  // namespace tamsel
