// RefusedSetting: a change of one setting, asked for in Settings, that could not be kept: which
// setting and the value asked for. Settings tells it in its own alert, in its own words.
#pragma once

#include <optional>

#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/AppSettings.h"

namespace lorvane {

struct RefusedSetting {
    enum class Setting { importLibrary, syncLikes, syncDislikes, contributesToListeningHistory, continuesWithStation, background };

    Setting setting = Setting::importLibrary;
    // The switch's position asked for (not used for the background).
    bool on = false;
    // The background asked for (only for the background).
    AppBackground background = AppBackground::none;

    // The one setting that differs from `before` in `after`; none when none or several do.
    static std::optional<RefusedSetting> between(const AppSettings& before, const AppSettings& after);

    bool operator==(const RefusedSetting&) const = default;
};

}  // namespace lorvane
