// The platform colours the kit names (label, orange, fills, materials …), one table with a value
// for the light and one for the dark appearance.
#pragma once

#include "TamselUI/ColorScheme.h"

#include <QColor>

namespace tamsel {

enum class SystemColor {
    label,
    secondaryLabel,
    tertiaryLabel,
    quaternaryLabel,
    orange,
    green,
    red,
    accent,
    fill,
    secondaryFill,
    tertiaryFill,
    quaternaryFill,
    separator,
    windowBackground,
    barMaterial,
    glassMaterial,
};

QColor systemColor(SystemColor color, ColorScheme scheme);

// The primary label colour (black in the light appearance, white in the dark) at an opacity.
QColor primary(ColorScheme scheme, double opacity);

}  // namespace tamsel
