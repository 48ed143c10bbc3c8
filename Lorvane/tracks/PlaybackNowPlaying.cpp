// Following and driving the playback model for the now-playing bar.
#include "Lorvane/tracks/PlaybackNowPlaying.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

// Relays a playback model to the bar that displays it, and turns the bar's commands into calls on
// that model. Changes of the player and the queue are folded into one general signal, while the
// ticking time has its own. Previous, next and play or pause are coroutines spawned on the
// executor, so the calls return without waiting for them to finish. This empty task stands in when
// no page playback was supplied.
async::Task<void> playNothing() { co_return; }

}  // namespace

PlaybackNowPlaying::PlaybackNowPlaying(Parts parts, QObject* parent)
    : NowPlayingSource(parent),
      playback_(parts.playback),
      executor_(parts.executor),
      playPageFromStart_(std::move(parts.playPageFromStart)),
      openAlbum_(std::move(parts.openAlbum)) {
    MusicPlaybackController& player = playback_.player();
    for (auto signal : {&MusicPlaybackController::nowPlayingChanged, &MusicPlaybackController::isPlayingChanged,
                        &MusicPlaybackController::playbackDurationChanged, &MusicPlaybackController::currentEntryIDChanged,
                        &MusicPlaybackController::isPreparingChanged}) {
        connect(&player, signal, this, &NowPlayingSource::changed);
    }
    connect(&player, &MusicPlaybackController::playbackTimeChanged, this, &NowPlayingSource::positionChanged);
    connect(&playback_, &Playback::queueChanged, this, &NowPlayingSource::changed);
}

void PlaybackNowPlaying::previous() { async::spawn(executor_, playback_.previous()); }

void PlaybackNowPlaying::next() { async::spawn(executor_, playback_.next()); }

void PlaybackNowPlaying::togglePlayPause() {
    // Copied, not moved, from the member, because the copy is given away below and the next press
    // needs the function again.
    std::function<async::Task<void>()> fromStart = playPageFromStart_;
    if (!fromStart) fromStart = [] { return playNothing(); };
    async::spawn(executor_, playback_.togglePlayPause(std::move(fromStart)));
}

void PlaybackNowPlaying::openAlbum(const Track& track) {
    if (openAlbum_) openAlbum_(track);
}

}  // namespace lorvane
