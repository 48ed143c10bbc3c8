// Finding the one setting a change asked for.
#include "Lorvane/state/RefusedSetting.h"

namespace lorvane {

// Counts the differences among the six settings compared here; a difference in anything else goes
// unnoticed, so a new setting needs its own comparison.
std::optional<RefusedSetting> RefusedSetting::between(const AppSettings& before, const AppSettings& after) {
    std::optional<RefusedSetting> found;
    int changed = 0;
    // Each difference overwrites `found`, so it can be relied on only while `changed` is 1.
    const auto compare = [&](bool was, bool is, Setting setting) {
        if (was == is) return;
        ++changed;
        found = RefusedSetting{setting, is, AppBackground::none};
    };
    compare(before.importLibrary, after.importLibrary, Setting::importLibrary);
    compare(before.syncLikes, after.syncLikes, Setting::syncLikes);
    compare(before.syncDislikes, after.syncDislikes, Setting::syncDislikes);
    compare(before.contributesToListeningHistory, after.contributesToListeningHistory,
            Setting::contributesToListeningHistory);
    compare(before.continuesWithStation, after.continuesWithStation, Setting::continuesWithStation);
    if (before.background != after.background) {
        ++changed;
        found = RefusedSetting{Setting::background, false, after.background};
    }
    // With likes and dislikes both switched, `changed` is 2 and `found` holds only the dislikes,
    // so nothing is returned.
    if (changed != 1) return std::nullopt;
    return found;
}

}  // namespace lorvane
