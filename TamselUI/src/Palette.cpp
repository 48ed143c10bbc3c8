// Shared tones, warning colour and privacy green.
#include "TamselUI/Palette.h"

#include "TamselUI/SystemColor.h"

namespace tamsel {

// Derives shared tones for a colour scheme. Four come from primary() with values from 0.06 to 0.7,
// while warning() and PrivacyGreen pick between a light and a dark colour.
QColor BrandPalette::mutedText(ColorScheme scheme) { return primary(scheme, 0.7); }
QColor BrandPalette::focusRing(ColorScheme scheme) { return primary(scheme, 0.55); }
QColor BrandPalette::hoverFill(ColorScheme scheme) { return primary(scheme, 0.16); }
QColor BrandPalette::faintFill(ColorScheme scheme) { return primary(scheme, 0.06); }

QColor BrandPalette::warning(ColorScheme scheme) {
    // Only the dark scheme takes the system orange; otherwise the fixed colour is used.
    return scheme == ColorScheme::dark ? systemColor(SystemColor::orange, scheme)
                                       : QColor(184, 80, 0);
}

// About 23, 112, 46 on the 0 to 255 scale.
QColor PrivacyGreen::light() { return QColor::fromRgbF(0.09f, 0.44f, 0.18f); }
QColor PrivacyGreen::dark() { return QColor::fromRgbF(0.19f, 0.82f, 0.35f); }
QColor PrivacyGreen::color(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? dark() : light();
}

}  // namespace tamsel
