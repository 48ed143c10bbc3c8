// What the page model hands to playback: queues built from a page, and stations.
#pragma once

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class NavigationPlayback {
public:
    virtual ~NavigationPlayback() = default;

    // Whether catalog playback is possible now.
    virtual bool canPlay() = 0;
    // Shows the user why playback is not possible.
    virtual void explainAccess() = 0;
    // Not while disliked or resting.
    virtual bool allowsAutomaticPlayback(const Track& track) const = 0;

    virtual async::Task<void> playQueue(QueueState queue) = 0;
    virtual async::Task<void> playShuffled(QueueState queue) = 0;
    virtual async::Task<void> playStation(MusicResource station) = 0;
};

}  // namespace lorvane
