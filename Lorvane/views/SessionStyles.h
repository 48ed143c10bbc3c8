// The main window's design system as decisions: which fill, border, text colour and opacity each
// surface and button style takes for its state. Widgets and delegates paint what these return.
#pragma once

#include "Lorvane/views/SessionAccentPalette.h"

#include <QColor>

namespace lorvane {

struct SessionColors {
    static constexpr QRgb separatorGrey = 0x303238;
    static constexpr QRgb pressedGrey = 0x26292F;
    static constexpr QRgb hoverGrey = 0x2E3239;
    static constexpr QRgb selectionGrey = 0x2D3138;
    static constexpr QRgb mutedText = 0xB9BBC1;
    static constexpr QRgb brightText = 0xF4F4F5;
    // Glyphs, counts and notes quieter than the muted text.
    static constexpr QRgb glyphGrey = 0x9B9EA6;
    // Icon buttons that are not active.
    static constexpr QRgb inactiveIconGrey = 0xB8BDC7;
    static constexpr QRgb ink = 0x121315;
    static constexpr QRgb destructiveText = 0xFF7A7A;

    static QColor opaque(QRgb rgb) { return QColor(rgb); }
    static QColor withOpacity(QRgb rgb, double opacity);
    static QColor white(double opacity);
};

struct ControlState {
    bool enabled = true;
    bool pressed = false;
    bool hovered = false;
    bool selected = false;
};

struct SessionBorder {
    QColor color;
    double width = 0;
};

struct SessionStyles {
    // Capsule fill of a navigation item.
    static QColor navigationFill(const ControlState& state, const SessionAccentPalette& palette);
    // Rounded (8) fill of a collection row: only an enabled row shows selection or hover.
    static QColor collectionRowFill(const ControlState& state);
    static QColor quietFill(const ControlState& state);
    static QColor pinnedFill(const ControlState& state);
    static QColor categoryFill(const ControlState& state, const SessionAccentPalette& palette);
    static QColor categoryForeground(bool selected);

    enum class Emphasis { primary, secondary };
    static QColor actionFill(Emphasis emphasis, const ControlState& state,
                             const SessionAccentPalette& palette);
    static QColor actionForeground(Emphasis emphasis, bool destructive);
    static SessionBorder actionBorder(Emphasis emphasis);
    static SessionBorder fieldOutline(bool focused, bool hovered,
                                      const SessionAccentPalette& palette);

    // Controls fade when disabled: 0.4, action buttons 0.45.
    static double opacity(bool enabled) { return enabled ? 1.0 : 0.4; }
    static double actionOpacity(bool enabled) { return enabled ? 1.0 : 0.45; }
};

}  // namespace lorvane
