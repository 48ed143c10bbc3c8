// The on and off texts of the listening-history choice.
#include "Lorvane/preferences/ListeningHistoryTexts.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Picks one of two complete sets of texts by the setting, so the switch's note and the
// introduction's title and message agree on whether plays count.
ListeningHistoryTexts ListeningHistoryTexts::forSetting(bool contributes) {
    if (contributes) {
        // The values fill the struct by position: note, title, message. Reordering its fields
        // would swap the texts without a compile error, as all three are QString.
        return {tr("On. New plays may appear in Recently Played in Music, subject to Apple’s listening history setting."),
                tr("Lorvane listening may contribute to Apple Music history"),
                tr("New plays may appear in Recently Played in Music, subject to Apple’s listening history setting. "
                   "Review this in Settings > Apple Music.")};
    }
    return {tr("Off. New plays in Lorvane stay out of Apple Music listening history."),
            tr("Lorvane listening stays separate from Apple Music"),
            tr("By default, what you play here does not contribute to Apple Music listening history. "
               "You can turn this on in Settings > Apple Music.")};
}

}  // namespace lorvane
