// PlaybackNavigationPlayback: what the page model hands to the playback model: the access gate,
// the automatic-playback rule, and queues and stations to play.
#pragma once

#include "Lorvane/navigation/NavigationPlayback.h"
#include "Lorvane/playback/Playback.h"

namespace lorvane {

class PlaybackNavigationPlayback final : public NavigationPlayback {
public:
    // playback outlives the adapter and every task it starts.
    explicit PlaybackNavigationPlayback(Playback& playback) : playback_(playback) {}

    bool canPlay() override { return playback_.canPlay(); }
    void explainAccess() override { playback_.explainAccess(); }
    bool allowsAutomaticPlayback(const Track& track) const override { return playback_.allowsAutomaticPlayback(track); }

    async::Task<void> playQueue(QueueState queue) override { return playback_.playQueue(std::move(queue)); }
    async::Task<void> playShuffled(QueueState queue) override { return playback_.playShuffled(std::move(queue)); }
    async::Task<void> playStation(MusicResource station) override { return playback_.playStation(std::move(station)); }

private:
    Playback& playback_;
};

}  // namespace lorvane
