// Style decisions of the main window's controls.
#include "Lorvane/views/SessionStyles.h"

namespace lorvane {

// Maps a control's state to colours with functions that store nothing, so a widget and a delegate
// passing the same ControlState and palette get the same answer. Where several flags are set at
// once, the order of the tests decides which one shows. Accent colours come from the palette
// passed in, the rest from the constants in SessionColors.
QColor SessionColors::withOpacity(QRgb rgb, double opacity) {
    // This constructor ignores the alpha byte and gives an opaque colour, so the constants can be
    // written as plain 0xRRGGBB.
    QColor color(rgb);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor SessionColors::white(double opacity) { return withOpacity(0xFFFFFF, opacity); }

QColor SessionStyles::navigationFill(const ControlState& state,
                                     const SessionAccentPalette& palette) {
    QColor selectedFill = palette.color();
    selectedFill.setAlphaF(0.16f);
    // Tested first so that press and hover cannot show on a disabled item, while a selected one
    // keeps its tint.
    if (!state.enabled) {
        return state.selected ? selectedFill : QColor(Qt::transparent);
    }
    // Ahead of selection, so a selected item also answers to being held down.
    if (state.pressed) {
        return SessionColors::opaque(SessionColors::pressedGrey);
    }
    if (state.selected) {
        return selectedFill;
    }
    if (state.hovered) {
        return SessionColors::withOpacity(SessionColors::hoverGrey, 0.32);
    }
    return Qt::transparent;
}

QColor SessionStyles::collectionRowFill(const ControlState& state) {
    if (!state.enabled) {
        return Qt::transparent;
    }
    // Ahead of hover, so a selected row looks the same with or without the pointer over it.
    if (state.selected) {
        return SessionColors::withOpacity(SessionColors::selectionGrey, 0.58);
    }
    if (state.hovered) {
        return SessionColors::withOpacity(SessionColors::hoverGrey, 0.32);
    }
    return Qt::transparent;
}

QColor SessionStyles::quietFill(const ControlState& state) {
    if (state.enabled && state.pressed) {
        return SessionColors::opaque(SessionColors::pressedGrey);
    }
    if (state.enabled && state.hovered) {
        return SessionColors::opaque(SessionColors::hoverGrey);
    }
    return Qt::transparent;
}

QColor SessionStyles::pinnedFill(const ControlState& state) {
    if (!state.enabled) {
        return SessionColors::white(0.07);
    }
    if (state.pressed) {
        return SessionColors::white(0.16);
    }
    return SessionColors::white(state.hovered ? 0.12 : 0.07);
}

QColor SessionStyles::categoryFill(const ControlState& state, const SessionAccentPalette& palette) {
    // Masking both flags here leaves a disabled category its resting fill: the accent when
    // selected, white at 0.05 when not.
    const bool hovered = state.enabled && state.hovered;
    const bool pressed = state.enabled && state.pressed;
    if (state.selected) {
        return pressed ? palette.pressedColor() : hovered ? palette.hoverColor() : palette.color();
    }
    return SessionColors::white(pressed ? 0.12 : hovered ? 0.09 : 0.05);
}

QColor SessionStyles::categoryForeground(bool selected) {
    return SessionColors::opaque(selected ? SessionColors::ink : SessionColors::mutedText);
}

QColor SessionStyles::actionFill(Emphasis emphasis, const ControlState& state,
                                 const SessionAccentPalette& palette) {
    const bool hovered = state.enabled && state.hovered;
    const bool pressed = state.enabled && state.pressed;
    if (emphasis == Emphasis::primary) {
        return pressed ? palette.pressedColor() : hovered ? palette.hoverColor() : palette.color();
    }
    // Press is tested before hover because a control held by the mouse is usually hovered too:
    // with both set the result is 0.16, not 0.12.
    return SessionColors::white(pressed ? 0.16 : hovered ? 0.12 : 0.07);
}

QColor SessionStyles::actionForeground(Emphasis emphasis, bool destructive) {
    // Takes precedence over emphasis, so a destructive action has the same text colour in either
    // style.
    if (destructive) {
        return SessionColors::opaque(SessionColors::destructiveText);
    }
    return SessionColors::opaque(emphasis == Emphasis::secondary ? SessionColors::brightText
                                                                  : SessionColors::ink);
}

SessionBorder SessionStyles::actionBorder(Emphasis emphasis) {
    // The primary border is transparent but still 1 wide, so both styles report the same width.
    return emphasis == Emphasis::secondary ? SessionBorder{SessionColors::white(0.08), 1}
                                           : SessionBorder{Qt::transparent, 1};
}

SessionBorder SessionStyles::fieldOutline(bool focused, bool hovered,
                                          const SessionAccentPalette& palette) {
    if (focused) {
        return {palette.color(), 2};
    }
    return {SessionColors::white(hovered ? 0.16 : 0.09), 1};
}

}  // namespace lorvane
