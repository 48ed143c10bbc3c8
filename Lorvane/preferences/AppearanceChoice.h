// The window-background choices of the Appearance section, in their order, each with what its
// button shows for the stored background.
#pragma once

#include "LorvaneCore/model/AppBackground.h"

#include <QColor>
#include <QString>

#include <vector>

namespace lorvane {

struct AppearanceChoice {
    AppBackground theme = AppBackground::none;
    QString title;
    QString identifier;  // "appearance.background.<case>"
    bool selected = false;
    QColor accent;
    QString mark;  // "checkmark.circle.fill" when selected, else "circle"

    bool operator==(const AppearanceChoice&) const = default;
};

std::vector<AppearanceChoice> appearanceChoices(AppBackground stored);

}  // namespace lorvane
