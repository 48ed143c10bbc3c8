// SettingsActions: the changes a screen makes to the user's settings. Each saves a changed copy of
// the settings through the user's data and brings the running parts in line with it; a failed
// save is shown and changes nothing else.
#pragma once

#include <memory>

#include "Lorvane/state/AppState.h"
#include "LorvaneCore/model/AppSettings.h"

namespace lorvane {

class Continuation;
class Library;
class MusicCatalogService;
class MusicPlaybackController;
class Taste;
class UserData;
struct SettingsEnvelope;

class SettingsActions {
public:
    // Every part outlives the actions.
    struct Parts {
        UserData& userData;
        MusicPlaybackController& player;
        Taste& taste;
        Library& library;
        MusicCatalogService& catalog;
        Continuation& continuation;
        // Where failures are shown.
        AppState& state;
        // The sandbox validation run shares nothing: no synced ratings, no listening history.
        bool sandboxValidation = false;
    };

    // Where the user asked for a change: a refusal of a change asked for in Settings is told there,
    // naming the setting; any other in the main window.
    enum class AskedIn { mainWindow, settings };

    explicit SettingsActions(Parts parts);

    // Reads the stored settings once; later calls change nothing.
    void loadSettings();
    void changeSettings(const AppSettings& settings, AskedIn askedIn = AskedIn::mainWindow);
    void setContributesToListeningHistory(bool contributes, AskedIn askedIn = AskedIn::mainWindow);
    void dismissListeningHistoryNotice();
    void setBackground(AppBackground background, AskedIn askedIn = AskedIn::mainWindow);
    void setContinuesWithStation(bool continues);

private:
    // Shows the settings and writes them off the main loop; false when refused at once. The
    // background is published to the other machines once written, when asked.
    bool saveSettings(const SettingsEnvelope& envelope, bool publishBackground, AskedIn askedIn);
    // After a refused write: the player and the continuation follow the settings put back.
    void followWrittenSettings();

    Parts parts_;
    // Held by the reactions to writes still out, which may settle after the actions are gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lorvane
