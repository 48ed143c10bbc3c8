// The decisions of a panel's command row and its shortcut field: the row's background, the
// field's accent, symbol and frame, from the state the host gives.
#pragma once

#include "TamselUI/ColorScheme.h"
#include "TamselUI/TamselBrand.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tamsel {

struct PanelActionRowStyle {
    // Hover wins over the suggestion tint; a disabled row shows neither.
    static QColor background(bool hovered, bool isDisabled, bool isSuggested,
                             const TamselBrand& brand, ColorScheme scheme);
};

struct PanelShortcutKeysStyle {
    static QColor accent(bool hasConflict, const TamselBrand& brand, ColorScheme scheme);
    // "pencil" while editing without a conflict, "exclamationmark.circle" with a conflict.
    static std::optional<QString> symbol(bool isEditing, bool hasConflict);
    // While editing or in conflict: the accent at 12 % behind and a 1-point accent frame.
    static bool isFramed(bool isEditing, bool hasConflict) { return isEditing || hasConflict; }
};

}  // namespace tamsel
