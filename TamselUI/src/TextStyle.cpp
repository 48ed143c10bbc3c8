// Text style sizes and fonts.
#include "TamselUI/TextStyle.h"

#include <QGuiApplication>

#include <cmath>

namespace tamsel {

// Turns text styles into pixel sizes and builds fonts from them. The interface font names its
// family itself, while the textStyleFont overloads read the application font's family at each
// call, so that font must be set first.
QFont interfaceFont() {
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(textStyleSize(TextStyle::body));
    return font;
}

int textStyleSize(TextStyle style) {
    switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline: return 13;
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::caption: return 10;
    }
    return 13;
}

QFont textStyleFont(TextStyle style, double typeScale) {
    return textStyleFont(style, style == TextStyle::headline ? QFont::Bold : QFont::Normal,
                         typeScale);
}

QFont textStyleFont(TextStyle style, QFont::Weight weight, double typeScale) {
    QFont font(QGuiApplication::font().family());
    // Rounds to whole pixels, halves upwards: 13 at scale 1.5 is 19.5 and becomes 20. The floor of
    // 1 is there because Qt rejects pixel sizes of zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(textStyleSize(style) * typeScale))));
    font.setWeight(weight);
    return font;
}

}  // namespace tamsel
