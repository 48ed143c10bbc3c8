// The now-playing bar's source over the playback model: reads its displayed values, follows the
// player's signals, and runs each transport command as its own task on the main loop.
#pragma once

#include <functional>

#include "Lorvane/playback/Playback.h"
#include "Lorvane/tracks/NowPlayingSource.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {

class PlaybackNowPlaying final : public NowPlayingSource {
    Q_OBJECT

public:
    struct Parts {
        Playback& playback;
        async::Executor& executor;
        // The open page played from its start when nothing is queued (the navigation's page
        // playback, as the Playback menu's Space command does).
        std::function<async::Task<void>()> playPageFromStart;
        std::function<void(const Track&)> openAlbum;
    };

    explicit PlaybackNowPlaying(Parts parts, QObject* parent = nullptr);

    std::optional<Track> displayedTrack() const override { return playback_.displayedTrack(); }
    double displayedPosition() const override { return playback_.displayedPosition(); }
    double livePosition() const override { return playback_.livePosition(); }
    double displayedDuration() const override { return playback_.displayedDuration(); }
    bool isPlaying() const override { return playback_.player().isPlaying(); }
    bool isPreparing() const override { return playback_.player().isPreparing(); }

    void previous() override;
    void togglePlayPause() override;
    void next() override;
    void seek(double seconds) override { playback_.seek(seconds); }
    void openAlbum(const Track& track) override;

private:
    Playback& playback_;
    async::Executor& executor_;
    std::function<async::Task<void>()> playPageFromStart_;
    std::function<void(const Track&)> openAlbum_;
};

}  // namespace lorvane
