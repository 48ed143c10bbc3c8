// The platform text styles and the one place that gives each its size. A point of the layout is a
// device-independent pixel, so the sizes are pixel sizes of the interface font.
#pragma once

#include <QFont>

namespace tamsel {

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, caption };

// The application font to install at start: Inter at the body size. The text styles take the
// application font's family, so tests that install DejaVu Sans lay out the same everywhere.
QFont interfaceFont();

// Size in points: large title 26, title 22, title 2 17, title 3 15, headline 13, body 13,
// callout 12, caption 10.
int textStyleSize(TextStyle style);

// The smallest of the accessibility type sizes, as a scale of the default one (body 28 against
// 17): at it and above, rows stack their parts instead of setting them side by side.
constexpr double accessibilityTypeScale = 28.0 / 17.0;
constexpr bool isAccessibilityTypeScale(double typeScale) { return typeScale >= accessibilityTypeScale - 1e-9; }

// The interface font (the application font's family) at the style's size times typeScale; the
// headline is bold unless a weight is given.
QFont textStyleFont(TextStyle style, double typeScale = 1.0);
QFont textStyleFont(TextStyle style, QFont::Weight weight, double typeScale = 1.0);

}  // namespace tamsel
