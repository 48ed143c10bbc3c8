// The kit's shared tones (primary colour at fixed opacities), the warning colour and the privacy
// green, each for an appearance.
#pragma once

#include "TamselUI/ColorScheme.h"

#include <QColor>

namespace tamsel {

struct BrandPalette {
    static QColor mutedText(ColorScheme scheme);  // primary at 0.7
    static QColor focusRing(ColorScheme scheme);  // primary at 0.55
    static QColor hoverFill(ColorScheme scheme);  // primary at 0.16
    static QColor faintFill(ColorScheme scheme);  // primary at 0.06
    // The platform's orange in the dark appearance, #B85000 in the light one.
    static QColor warning(ColorScheme scheme);
};

struct PrivacyGreen {
    static QColor light();  // (0.09, 0.44, 0.18)
    static QColor dark();   // (0.19, 0.82, 0.35)
    static QColor color(ColorScheme scheme);
};

}  // namespace tamsel
