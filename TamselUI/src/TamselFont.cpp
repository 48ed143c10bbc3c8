// The text style and weight of each kit role.
#include "TamselUI/TamselFont.h"

namespace tamsel {
namespace {

// Maps each kit role to a weight and a text style, which brandFont joins with the type scale into
// a font. Size and weight are chosen apart, so roles can share a style and differ in weight: text,
// textSemibold and welcomeTitle all use title2, in normal, semibold and bold.
QFont::Weight weightOf(TamselFont role) {
    switch (role) {
    case TamselFont::title:
    case TamselFont::welcomeTitle: return QFont::Bold;
    case TamselFont::textSemibold:
    case TamselFont::supportSemibold:
    case TamselFont::detailSemibold:
    case TamselFont::keyCap:
    case TamselFont::readout: return QFont::DemiBold;
    case TamselFont::heading: return QFont::Bold;
    // A role not named above gets the normal weight, so a new one needs a case only if it is
    // heavier.
    default: return QFont::Normal;
    }
}

}  // namespace

TextStyle textStyleOf(TamselFont role) {
    switch (role) {
    case TamselFont::title: return TextStyle::largeTitle;
    case TamselFont::text:
    case TamselFont::textSemibold:
    case TamselFont::welcomeTitle:
    case TamselFont::mark: return TextStyle::title2;
    case TamselFont::support:
    case TamselFont::supportSemibold:
    case TamselFont::footerSymbol: return TextStyle::title3;
    case TamselFont::heading: return TextStyle::headline;
    case TamselFont::detail:
    case TamselFont::detailSemibold:
    case TamselFont::keyCap: return TextStyle::callout;
    case TamselFont::versionLine: return TextStyle::caption;
    case TamselFont::readout: return TextStyle::title;
    }
    // Reached by a role without a case above. With no default in the switch, compilers that check
    // enums can point out a role that was left out.
    return TextStyle::body;
}

QFont brandFont(TamselFont role, double typeScale) {
    // The readout's equal-width digits are laid out by TabularDigits where it is drawn.
    return textStyleFont(textStyleOf(role), weightOf(role), typeScale);
}

}  // namespace tamsel
