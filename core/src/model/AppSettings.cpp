// JSON form of the settings: six keys always written in a fixed order; the three later keys may
// be missing from files written before they existed, and an unknown background reads as none.
#include "LorvaneCore/model/AppSettings.h"

namespace lorvane {

bool AppSettings::allowsSync(TrackAffinity affinity) const {
    switch (affinity) {
    case TrackAffinity::liked: return syncLikes;
    case TrackAffinity::disliked: return syncDislikes;
    case TrackAffinity::neutral: break;
    }
    return false;
}

void json::Coding<AppSettings>::encode(json::Json& j, const AppSettings& settings) {
    j = json::Json::object();
    json::put(j, "importLibrary", settings.importLibrary);
    json::put(j, "syncLikes", settings.syncLikes);
    json::put(j, "syncDislikes", settings.syncDislikes);
    json::put(j, "background", settings.background);
    json::put(j, "contributesToListeningHistory", settings.contributesToListeningHistory);
    json::put(j, "continuesWithStation", settings.continuesWithStation);
}

AppSettings json::Coding<AppSettings>::decode(const json::Json& j) {
    AppSettings settings{};
    settings.importLibrary = json::required<bool>(j, "importLibrary");
    settings.syncLikes = json::required<bool>(j, "syncLikes");
    settings.syncDislikes = json::required<bool>(j, "syncDislikes");
    settings.contributesToListeningHistory = json::optional<bool>(j, "contributesToListeningHistory", false);
    // A theme this version does not know (one added later, say) falls back to no theme rather
    // than losing every other setting.
    const auto background = json::optional<std::string>(j, "background");
    settings.background = background ? fromRawValue<AppBackground>(*background).value_or(AppBackground::none)
                                     : AppBackground::none;
    settings.continuesWithStation = json::optional<bool>(j, "continuesWithStation", true);
    return settings;
}

}  // namespace lorvane
