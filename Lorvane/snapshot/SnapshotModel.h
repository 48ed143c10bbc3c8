// The sample application model as snapshot mode sees it: the sub-models its steps change, the
// clocks of the run, and the few application-level values the composition root keeps, reached
// through hooks so this area never names the composition root.
#pragma once

#include <functional>

#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/AppSettings.h"

namespace lorvane {

struct SnapshotModel {
    UserData& userData;
    Library& library;
    Playback& playback;
    Navigation& navigation;
    Explore& explore;
    Search& search;
    DiscoveryController& discoveries;
    Collections& collections;
    async::Executor& executor;
    async::ContinuousClock& clock;
    const WallClock& wallClock;

    std::function<void(bool)> setAuthorized;
    std::function<void(bool)> setCanPlay;
    std::function<void(CacheMetrics)> setPreferenceMetrics;
    // The application's own background change (saved, then published to the settings).
    std::function<void(AppBackground)> setBackground;

    OpenPage& page() { return navigation.page(); }
    // Stores the settings back in memory (the sample model's settings live nowhere else); the
    // user data then runs its settings-changed hook as for any change.
    void storeSettings(const AppSettings& settings) {
        SettingsEnvelope envelope = userData.settingsEnvelope();
        envelope.settings = settings;
        userData.saveSettingsEnvelope(envelope, false);
    }
    void storeEnvelope(const std::function<void(SettingsEnvelope&)>& edit) {
        SettingsEnvelope envelope = userData.settingsEnvelope();
        edit(envelope);
        userData.setSettingsEnvelope(std::move(envelope));
    }
};

}  // namespace lorvane
