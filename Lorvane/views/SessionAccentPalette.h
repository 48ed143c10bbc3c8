// The main window's accent colours, derived from the user's window background; the same in the
// light and the dark appearance.
#pragma once

#include "LorvaneCore/model/AppBackground.h"

#include <QColor>
#include <QString>

namespace lorvane {

struct SessionAccentPalette {
    AppBackground background = AppBackground::none;

    QColor color() const;
    QColor pressedColor() const;  // a darker step, while an accent-filled control is pressed
    QColor hoverColor() const;    // a lighter step, while the pointer is over it

    bool operator==(const SessionAccentPalette&) const = default;
};

// The background choice's name in the preferences.
QString title(AppBackground background);

}  // namespace lorvane
