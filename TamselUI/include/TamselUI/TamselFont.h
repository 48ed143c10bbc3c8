// The kit's fourteen text roles, each a text style with a weight; the readout is drawn with
// equal-width digits (TabularDigits).
#pragma once

#include "TamselUI/TextStyle.h"

#include <QFont>

#include <array>

namespace tamsel {

enum class TamselFont {
    title,
    text,
    textSemibold,
    support,
    supportSemibold,
    heading,
    welcomeTitle,
    mark,
    detail,
    detailSemibold,
    keyCap,
    versionLine,
    footerSymbol,
    readout,
};

inline constexpr std::array<TamselFont, 14> allTamselFonts{
    TamselFont::title,          TamselFont::text,         TamselFont::textSemibold,
    TamselFont::support,        TamselFont::supportSemibold, TamselFont::heading,
    TamselFont::welcomeTitle,   TamselFont::mark,         TamselFont::detail,
    TamselFont::detailSemibold, TamselFont::keyCap,       TamselFont::versionLine,
    TamselFont::footerSymbol,   TamselFont::readout,
};

TextStyle textStyleOf(TamselFont role);
QFont brandFont(TamselFont role, double typeScale = 1.0);

}  // namespace tamsel
