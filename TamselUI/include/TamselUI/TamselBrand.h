// How a host application describes itself to the kit: name, colour, accents and whether it goes
// online.
#pragma once

#include "TamselUI/ColorScheme.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tamsel {

struct TamselBrand {
    enum class Connection { offline, online };

    QString name;
    QColor color;
    Connection connection = Connection::offline;
    std::optional<QColor> darkAccent;
    std::optional<QColor> lightAccent;

    QColor accent(ColorScheme scheme) const;
    // White or black, whichever reads better on `color`; a tie gives white.
    QColor contrastingForeground() const;

    bool operator==(const TamselBrand&) const = default;
};

// The relative luminance of an sRGB colour (linear components weighted 0.2126, 0.7152, 0.0722,
// in single precision as the contrast rule computes it).
double relativeLuminance(const QColor& color);

}  // namespace tamsel
