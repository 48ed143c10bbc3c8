// The song rows' models over the application's own: the preference on Taste's shared lookup
// with the user's snapshot, the play gate and the player, the open page's selection and
// playback, and the collections. Joins their change signals into `changed`.
#pragma once

#include <functional>

#include "Lorvane/access/Library.h"
#include "Lorvane/catalog/TrackAttributionStore.h"
#include "Lorvane/navigation/PagePlayback.h"
#include "Lorvane/navigation/PageSelection.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane {

class ModelTrackRows final : public TrackRowModels {
    Q_OBJECT

public:
    struct Parts {
        Taste& taste;
        UserData& userData;
        Playback& playback;
        PageSelection& selection;
        PagePlayback& pagePlayback;
        Collections& collections;
        async::Executor& executor;
        const WallClock& clock;
        // The play gate has no signal of its own yet: the caller connects its change to
        // `changed` (AccessState once it exists).
        std::function<bool()> canPlay;
        // Search.resolveCredit with the song and the artists category.
        std::function<void(const Track&)> openCredit;
        // The credit lines' sources; without them a row shows the song's own credits and asks
        // nothing.
        const Library* library = nullptr;
        TrackAttributionStore* attribution = nullptr;
        MusicCatalogService* catalog = nullptr;
        bool sampleMode = false;
        ArtworkTrust artworkTrust{};
        Log dragLog{"DragDrop", nullptr};
    };

    explicit ModelTrackRows(Parts parts, QObject* parent = nullptr);

    std::optional<TrackPreference> preference(const Track& track) override;
    Date now() const override { return parts_.clock.now(); }
    bool anyResting(Date now) override;
    bool canPlay() const override { return parts_.canPlay && parts_.canPlay(); }
    bool isPreparing() const override { return parts_.playback.player().isPreparing(); }
    std::vector<LocalPlaylist> localPlaylists() const override { return parts_.userData.snapshot().playlists; }

    std::vector<TrackSelectionID> rowOrder() override { return parts_.selection.rowIDs(); }
    bool isSelected(const Track& track, const std::optional<UUID>& occurrence) const override {
        return parts_.selection.contains(track, occurrence);
    }
    void click(const TrackSelectionID& row, TrackSelectionGesture gesture,
               const std::vector<TrackSelectionID>& order) override;
    MusicDrag dragPayload(const Track& track, const std::optional<UUID>& occurrence,
                          const std::vector<TrackSelectionID>& order) override;

    ArtworkTrust artworkTrust() const override { return parts_.artworkTrust; }
    Log dragLog() const override { return parts_.dragLog; }

    void play(const Track& track, const std::optional<UUID>& occurrence) override;
    bool isNowPlaying(const Track& track, const std::optional<UUID>& occurrence) const override;
    void togglePlayPause() override;
    void toggleLike(const Track& track) override { parts_.taste.toggleLike(track); }
    void toggleDislike(const Track& track) override { parts_.taste.toggleDislike(track); }
    void rest(const Track& track) override { parts_.taste.rest(track); }
    void endRest(const Track& track) override { parts_.taste.endRest(track); }
    void addToQueue(const Track& track) override { parts_.playback.addTracks({track}, std::nullopt); }
    void appendToPlaylist(const Track& track, const UUID& playlistID) override;
    void openCredit(const Track& track) override;
    TrackCredits credits(const Track& track) const override;
    bool looksUpCredits() const override;
    void requestAttribution(const Track& track) override;
    void loadAttribution(const Track& track) override;

private:
    Parts parts_;
};

}  // namespace lorvane
