// The brand's accent and its contrast rule.
#include "TamselUI/TamselBrand.h"

#include <cmath>

namespace tamsel {
namespace {

// Picks a brand's accent for each scheme and decides whether white or black reads better on its
// colour. The choice rests on relative luminance, for which sRGB components must first be made
// linear.
float linear(float component) {
    return component <= 0.04045f ? component / 12.92f
                                 : std::pow((component + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

QColor TamselBrand::accent(ColorScheme scheme) const {
    const std::optional<QColor>& chosen = scheme == ColorScheme::dark ? darkAccent : lightAccent;
    return chosen.value_or(color);
}

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    const float r = linear(rgb.redF());
    const float g = linear(rgb.greenF());
    const float b = linear(rgb.blueF());
    const float luminance = (0.2126f * r + 0.7152f * g) + 0.0722f * b;
    return static_cast<double>(luminance);
}

QColor TamselBrand::contrastingForeground() const {
    const double x = relativeLuminance(color) + 0.05;
    // Compares the contrast of black, x / 0.05, with that of white, 1.05 / x. They meet at a
    // luminance of about 0.18; a tie goes to white.
    return x / 0.05 <= 1.05 / x ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace tamsel
