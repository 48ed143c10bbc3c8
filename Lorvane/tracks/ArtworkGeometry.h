// The artwork view's drawing rules that need no widget: the placeholder's initials, the corner
// radius of each shape and the pixel size asked of the pipeline.
#pragma once

#include <QString>

namespace lorvane {

struct ArtworkGeometry {
    // Initials of the first two words of the title before any "(" ("Blue Hour (Live)" → "BH"),
    // words split at everything that is neither a letter nor a number, upper-cased in full.
    static QString initials(const QString& title);

    // Half the side for a circle, 4 for an album case, else 12 from 56 points up and 8 below.
    static double cornerRadius(double size, bool circular, bool albumCase);

    // Points times scale, rounded up. Sizes that are not finite, not positive or absurdly large
    // are clamped first, so no conversion sees NaN or an out-of-range value.
    static int pixelSize(double size, double scale);
    static constexpr int maximumPixelSize = 8192;

    // The placeholder's text and symbol size: 21 % (22 % for the symbol) of the side, at least 14.
    static double initialsPointSize(double size);
    static double symbolPointSize(double size);
};

}  // namespace lorvane
