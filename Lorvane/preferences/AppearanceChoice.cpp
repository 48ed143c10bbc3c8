// The choices follow the backgrounds' declaration order and the window's own accent colours.
#include "Lorvane/preferences/AppearanceChoice.h"

#include "Lorvane/views/SessionAccentPalette.h"

namespace lorvane {

std::vector<AppearanceChoice> appearanceChoices(AppBackground stored) {
    std::vector<AppearanceChoice> choices;
    for (const AppBackground theme : allCases<AppBackground>()) {
        const bool selected = theme == stored;
        choices.push_back({theme, title(theme),
                           QStringLiteral("appearance.background.") + QString::fromStdString(std::string(rawValue(theme))),
                           selected, SessionAccentPalette{theme}.color(),
                           selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle")});
    }
    return choices;
}

}  // namespace lorvane
