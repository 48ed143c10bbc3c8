// The user's settings that shape the application's behaviour, and their JSON form in the
// settings file (fixed key order; older files that lack the later keys still read).
#pragma once

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/TrackAffinity.h"

namespace lorvane {

struct AppSettings {
    // A fresh installation: nothing imported or shared, plain background, stations keep playing.
    AppSettings() = default;
    // Takes the values in the order of the JSON keys, not in the order of the fields.
    AppSettings(bool importLibrary, bool syncLikes, bool syncDislikes, AppBackground background,
                bool contributesToListeningHistory, bool continuesWithStation)
        : importLibrary(importLibrary),
          syncLikes(syncLikes),
          syncDislikes(syncDislikes),
          contributesToListeningHistory(contributesToListeningHistory),
          background(background),
          continuesWithStation(continuesWithStation) {}

    bool importLibrary = false;
    bool syncLikes = false;
    bool syncDislikes = false;
    bool contributesToListeningHistory = false;
    AppBackground background = AppBackground::none;
    bool continuesWithStation = true;

    // Whether the user allows a rating change under `affinity` to reach Apple Music: likes and
    // dislikes each have their switch; nothing falls under neutral.
    bool allowsSync(TrackAffinity affinity) const;

    bool operator==(const AppSettings&) const = default;
};

template <>
struct json::Coding<AppSettings> {
    static AppSettings decode(const json::Json& value);
    static void encode(json::Json& out, const AppSettings& value);
};

}  // namespace lorvane
