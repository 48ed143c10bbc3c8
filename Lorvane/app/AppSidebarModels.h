// The sidebar's view of the application: the user data, the navigation's tab and open page, the
// queue, the station and the continuation, with each model's change signals forwarded as the
// sidebar's own.
#pragma once

#include "Lorvane/app/AppMusicDropModels.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/playback/Continuation.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/sidebar/SidebarModels.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/state/SettingsActions.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane {

// Gives the sidebar one interface over the application's models. The getters ask those models at
// the time of the call and keep no copy, so a change signal only says that a value is worth
// reading again. Changes go back to the model that owns the data: playlists to Collections, the
// queue to Playback, the tab and the open page to Navigation. Queue moves take the way through the
// drop models.
class AppSidebarModels final : public SidebarModels {
    Q_OBJECT

public:
    // Every part outlives the sidebar's models.
    struct Parts {
        UserData& userData;
        Navigation& navigation;
        Playback& playback;
        Continuation& continuation;
        Collections& collections;
        SettingsActions& settings;
        AppState& state;
        async::Executor& executor;
        const WallClock& clock;
        // How dropped music is read: the program's artwork host and the "DragDrop" log.
        ArtworkTrust artworkTrust{};
        // With this default the log has no sink; AppWindow sets both the log and the trust from
        // the model.
        Log dragLog{"DragDrop", nullptr};
    };

    explicit AppSidebarModels(Parts parts, QObject* parent = nullptr);

    const UserSnapshot& snapshot() const override { return parts_.userData.snapshot(); }
    SidebarSection section() const override { return parts_.navigation.sidebar(); }
    std::optional<UUID> openPlaylistID() const override { return parts_.navigation.page().currentPlaylistID(); }
    std::optional<ResourceID> openResourceID() const override;
    const QueueState& queue() const override { return parts_.playback.queue(); }
    std::optional<MusicResource> playingStation() const override;
    std::vector<Track> stationUpcoming() const override { return parts_.continuation.stationUpcoming(); }
    // True while the continuation names something it plays from. The constructor forwards
    // playingFromChanged as stationChanged, so that is the signal to follow for this value, not
    // continuationChanged.
    bool playsFromSong() const override { return parts_.continuation.playingFrom().has_value(); }
    // Read from the stored settings and not from Continuation, which is why settingsChanged is
    // forwarded as continuationChanged too.
    bool continuesWithStation() const override { return parts_.userData.settings().continuesWithStation; }
    std::optional<ContinuationUpcoming> upcoming() const override { return parts_.continuation.upcoming(); }
    Date now() const override { return parts_.clock.now(); }
    MusicDropModels& drops() override { return drops_; }

    void setSection(SidebarSection section) override { parts_.navigation.setSidebar(section); }
    void openPlaylist(const UUID& id) override { parts_.navigation.openPlaylist(id); }
    void openResource(const MusicResource& resource) override;
    bool movePlaylist(const UUID& id, const std::optional<UUID>& before) override {
        return parts_.collections.movePlaylist(id, before);
    }
    void deletePlaylist(const UUID& id) override { parts_.collections.deletePlaylist(id); }
    void playEntry(const UUID& entryID) override;
    void removeEntry(const UUID& entryID) override { parts_.playback.removeEntry(entryID); }
    // Uses the drop models' own move, so a move asked for by the sidebar and one made by a drop
    // follow the same path.
    void moveEntry(const UUID& entryID, const std::optional<UUID>& before) override {
        drops_.moveQueueEntry(entryID, before);
    }
    void playTrack(const Track& track) override;
    void skipStation(int steps) override;
    void setContinuesWithStation(bool continues) override { parts_.settings.setContinuesWithStation(continues); }
    // The text is converted to UTF-8 and becomes AppState's error message, the same one the
    // preferences host reads.
    void showError(const QString& message) override { parts_.state.setErrorMessage(message.toStdString()); }

private:
    Parts parts_;
    // drops() lends out a reference to this member, so what the sidebar receives lives only as
    // long as these models.
    AppMusicDropModels drops_;
};

}  // namespace lorvane
