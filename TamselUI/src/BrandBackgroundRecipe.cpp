// The brand backdrop's stops.
#include "TamselUI/BrandBackgroundRecipe.h"

namespace tamsel {

std::array<BrandBackgroundRecipe::Triple, 3> BrandBackgroundRecipe::stops(bool dark, double red,
                                                                          double green,
                                                                          double blue) {
    const double e = dark ? darkBase : lightBase;
    const double f = dark ? darkMix : lightMix;
    // Each channel moves from the base e towards the brand's c by the share f, and the second stop
    // by half that share. With e = 1, f = 0.2 and c = 0.5 the stops are 0.9, 0.95 and 1.
    const auto first = [&](double c) { return e + f * (c - e); };
    const auto second = [&](double c) { return e + (c - e) * (f * 0.5); };
    return {Triple{first(red), first(green), first(blue)},
            Triple{second(red), second(green), second(blue)}, Triple{e, e, e}};
}

// The brand's alpha is not carried over: the stops come out opaque.
QGradientStops BrandBackgroundRecipe::gradientStops(bool dark, const QColor& brand) {
    const QColor rgb = brand.toRgb();
    const auto triples = stops(dark, rgb.redF(), rgb.greenF(), rgb.blueF());
    QGradientStops result;
    // Paired by index with the triples, so both arrays must keep the same length and run from the
    // most tinted to the plain base.
    const std::array<double, 3> locations{0.0, 0.5, 1.0};
    for (std::size_t i = 0; i < triples.size(); ++i) {
        result.append({locations[i], QColor::fromRgbF(static_cast<float>(triples[i].red),
                                                      static_cast<float>(triples[i].green),
                                                      static_cast<float>(triples[i].blue))});
    }
    return result;
}

}  // namespace tamsel
