// Panel row and shortcut field decisions.
#include "TamselUI/PanelActionRowStyle.h"

#include "TamselUI/Palette.h"
#include "TamselUI/SystemColor.h"

namespace tamsel {

// Decides the look of a panel row and a shortcut field from state flags, brand and scheme, and
// keeps no state of its own. For the row the first match wins: disabled, then hovered, then
// suggested, so a disabled row stays clear under the pointer.
QColor PanelActionRowStyle::background(bool hovered, bool isDisabled, bool isSuggested,
                                       const TamselBrand& brand, ColorScheme scheme) {
    if (isDisabled) {
        return Qt::transparent;
    }
    if (hovered) {
        return primary(scheme, 0.08);
    }
    if (isSuggested) {
        QColor tint = brand.color;
        tint.setAlphaF(0.16f);
        return tint;
    }
    return Qt::transparent;
}

QColor PanelShortcutKeysStyle::accent(bool hasConflict, const TamselBrand& brand,
                                      ColorScheme scheme) {
    return hasConflict ? BrandPalette::warning(scheme) : brand.accent(scheme);
}

std::optional<QString> PanelShortcutKeysStyle::symbol(bool isEditing, bool hasConflict) {
    // Conflict is tested before editing, so a field in both states shows the mark that goes with
    // the warning colour.
    if (hasConflict) {
        return QStringLiteral("exclamationmark.circle");
    }
    if (isEditing) {
        return QStringLiteral("pencil");
    }
    return std::nullopt;
}

}  // namespace tamsel
