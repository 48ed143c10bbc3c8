// The numbers of the brand backdrop, so code outside the widgets paints the same gradient.
#pragma once

#include <QColor>
#include <QGradientStops>

#include <array>

namespace tamsel {

struct BrandBackgroundRecipe {
    static constexpr double darkMix = 0.2;
    static constexpr double lightMix = 0.098;
    static constexpr double darkBase = 20.0 / 255.0;
    static constexpr double lightBase = 1.0;

    struct Triple {
        double red;
        double green;
        double blue;
    };

    // The three stops in gradient order, for the brand colour's components.
    static std::array<Triple, 3> stops(bool dark, double red, double green, double blue);

    // The same stops as a gradient from the top-leading to the bottom-trailing corner.
    static QGradientStops gradientStops(bool dark, const QColor& brand);
};

}  // namespace tamsel
