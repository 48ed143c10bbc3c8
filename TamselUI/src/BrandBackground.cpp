// Brand backdrop drawing.
#include "TamselUI/BrandBackground.h"

#include "TamselUI/BrandBackgroundRecipe.h"

#include <QLinearGradient>
#include <QPainter>

namespace tamsel {

BrandBackground::BrandBackground(QColor brand, QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrandBackground::paint(QPainter& painter, const QRectF& rect, ColorScheme scheme,
                            const QColor& brand) {
    // The axis runs corner to corner, so the stop at 0.5 falls on the centre of the rect whatever
    // its shape.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setStops(BrandBackgroundRecipe::gradientStops(scheme == ColorScheme::dark, brand));
    painter.fillRect(rect, gradient);
}

void BrandBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The scheme is taken at paint time, so the update() that EnvironmentHost::broadcast asks of
    // each widget is enough to recolour the backdrop.
    paint(painter, rect(), environment().colorScheme, brand_);
}

}  // namespace tamsel
