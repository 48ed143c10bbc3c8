// The navigation capsule's look.
#include "Lorvane/window/SourceNavigationButton.h"

#include "Lorvane/views/TextScale.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace lorvane {

// Draws a capsule button with one symbol by giving the base class a painter that calls
// paintSurface. Each repaint reads the state afresh and takes the fill from fillOpacity and the
// symbol's colour from foreground. symbolSide scales the symbol for both sizeHint and
// paintSurface, so the square and what is drawn in it stay in step.
SourceNavigationButton::SourceNavigationButton(const QString& title, const QString& symbol, int side,
                                               QWidget* parent)
    : tamsel::KitButton(parent), symbol_(symbol), side_(side) {
    setAccessibleName(title);
    setToolTip(title.toHtmlEscaped());
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPainter([this](QPainter& painter, const tamsel::KitButton&) { paintSurface(painter); });
}

void SourceNavigationButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

// At a text scale of 1.25 the symbol is 20 points, so a button of side 32 asks for 36 and keeps 8
// points on each side.
QSize SourceNavigationButton::sizeHint() const {
    // The symbol grows with the text; the margin around it stays.
    const int side = side_ + int(std::lround(symbolSide() - 16));
    return {side, side};
}

double SourceNavigationButton::symbolSide() const { return std::round(16 * TextScale::of(*this)); }

void SourceNavigationButton::changeEvent(QEvent* event) {
    // The size hint depends on the text scale, so the layout must be told to ask for it again.
    if (event->type() == QEvent::FontChange) updateGeometry();
    tamsel::KitButton::changeEvent(event);
}

// The order of the tests decides between overlapping states: a disabled button stays at 0.07 even
// when selected, and a pressed one gets 0.16 even while hovered.
double SourceNavigationButton::fillOpacity(const ControlState& state) {
    if (!state.enabled) return 0.07;
    if (state.pressed) return 0.16;
    if (state.selected || state.hovered) return 0.12;
    return 0.07;
}

QColor SourceNavigationButton::foreground(bool enabled) {
    if (enabled) return QColor(184, 189, 199);
    QColor color(155, 158, 166);
    color.setAlphaF(0.45);
    return color;
}

void SourceNavigationButton::paintSurface(QPainter& painter) const {
    const QRectF bounds = rect();
    tamsel::fillRounded(painter, bounds, tamsel::capsule, SessionColors::white(fillOpacity(state())));
    tamsel::strokeRoundedInside(painter, bounds, tamsel::capsule, SessionColors::white(0.08), 1);
    const double symbol = symbolSide();
    tamsel::SymbolPainter::paint(painter, QRectF((width() - symbol) / 2.0, (height() - symbol) / 2.0, symbol, symbol),
                                 symbol_, foreground(isEnabled()), tamsel::PaintCache::of(this));
}

}  // namespace lorvane
