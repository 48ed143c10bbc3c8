// Values of the system colours, chosen to match the common desktop look of each appearance.
#include "TamselUI/SystemColor.h"

#include <array>

namespace tamsel {
namespace {

struct Pair {
    QColor light;
    QColor dark;
};

QColor rgba(int r, int g, int b, double a = 1.0) {
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, static_cast<float>(a));
}

const std::array<Pair, 16>& table() {
    static const std::array<Pair, 16> values{{
        {rgba(0, 0, 0, 0.85), rgba(255, 255, 255, 0.85)},         // label
        // Light secondary text at 0.6 rather than the platform's 0.5, which reads below 4.5:1 on the
        // light window background.
        {rgba(0, 0, 0, 0.6), rgba(255, 255, 255, 0.55)},          // secondaryLabel
        {rgba(0, 0, 0, 0.26), rgba(255, 255, 255, 0.25)},         // tertiaryLabel
        {rgba(0, 0, 0, 0.1), rgba(255, 255, 255, 0.1)},           // quaternaryLabel
        {rgba(255, 149, 0), rgba(255, 159, 10)},                  // orange
        {rgba(40, 205, 65), rgba(50, 215, 75)},                   // green
        {rgba(255, 59, 48), rgba(255, 69, 58)},                   // red
        {rgba(0, 122, 255), rgba(10, 132, 255)},                  // accent
        {rgba(0, 0, 0, 0.1), rgba(255, 255, 255, 0.1)},           // fill
        {rgba(0, 0, 0, 0.08), rgba(255, 255, 255, 0.08)},         // secondaryFill
        {rgba(0, 0, 0, 0.05), rgba(255, 255, 255, 0.05)},         // tertiaryFill
        {rgba(0, 0, 0, 0.03), rgba(255, 255, 255, 0.03)},         // quaternaryFill
        {rgba(0, 0, 0, 0.1), rgba(255, 255, 255, 0.1)},           // separator
        {rgba(236, 236, 236), rgba(30, 30, 30)},                  // windowBackground
        {rgba(246, 246, 246, 0.92), rgba(40, 40, 40, 0.92)},      // barMaterial
        {rgba(255, 255, 255, 0.55), rgba(60, 60, 60, 0.55)},      // glassMaterial
    }};
    return values;
}

}  // namespace

QColor systemColor(SystemColor color, ColorScheme scheme) {
    const Pair& pair = table()[static_cast<std::size_t>(color)];
    return scheme == ColorScheme::dark ? pair.dark : pair.light;
}

QColor primary(ColorScheme scheme, double opacity) {
    const float alpha = static_cast<float>(opacity);
    return scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, alpha)
                                       : QColor::fromRgbF(0, 0, 0, alpha);
}

}  // namespace tamsel
