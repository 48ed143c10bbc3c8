// Backdrop painting.
#include "Lorvane/views/SessionBackground.h"

#include <QPainter>
#include <QRadialGradient>

namespace lorvane {

// Paints a flat base over a rectangle and, for a theme with glow colours, two radial gradients on
// top of it. glows picks the colours, paint draws into whatever painter it is given, and
// paintEvent calls it with the widget's own rectangle and the stored theme, which setTheme
// replaces before asking for a repaint.
SessionBackground::SessionBackground(AppBackground theme, QWidget* parent)
    : QWidget(parent), theme_(theme) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SessionBackground::setTheme(AppBackground theme) {
    theme_ = theme;
    update();
}

std::optional<std::pair<QColor, QColor>> SessionBackground::glows(AppBackground theme) {
    switch (theme) {
    case AppBackground::none: return std::nullopt;
    case AppBackground::aurora: return std::pair{QColor(53, 50, 102), QColor(76, 32, 62)};
    case AppBackground::ocean: return std::pair{QColor(24, 78, 88), QColor(27, 38, 69)};
    case AppBackground::jade: return std::pair{QColor(40, 91, 64), QColor(24, 51, 45)};
    }
    return std::nullopt;
}

void SessionBackground::paint(QPainter& painter, const QRectF& rect, AppBackground theme) {
    // QColor ignores the alpha bits of a QRgb, which are zero in base, so this fill is opaque and
    // covers what was there before the translucent glows go on.
    painter.fillRect(rect, QColor(base));
    const auto colors = glows(theme);
    if (!colors) {
        return;
    }
    // The larger side sets the radii, so a tall window's glows reach as far down as a wide
    // window's reach across.
    const double r = std::max(rect.width(), rect.height());
    const auto glow = [&](QPointF centre, double radius, QColor color) {
        QRadialGradient gradient(centre, radius);
        QColor inner = color;
        inner.setAlphaF(0.55f);
        QColor outer = color;
        outer.setAlphaF(0.0f);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        // Beyond its radius a gradient goes on with its last colour, here fully transparent, so
        // filling the whole rectangle leaves no edge.
        painter.fillRect(rect, gradient);
    };
    // In a rectangle of 1000 by 600, r is 1000 and the radii are 900 and 850.
    glow(rect.topRight(), 0.9 * r, colors->first);
    glow(rect.bottomLeft(), 0.85 * r, colors->second);
}

void SessionBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), theme_);
}

}  // namespace lorvane
