// When the user's queue has played to its end, and which song the music continues from.
#pragma once

#include <functional>
#include <optional>

#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct QueueContinuation {
    static constexpr double endThreshold = 5.0;
    static constexpr double commandQuietPeriod = 2.0;
    static constexpr double elapsedCap = 30.0;

    // One observation of the player.
    struct Moment {
        // remaining is infinite without a positive duration or with a position that is no number.
        Moment(bool isPlaying, bool isLastEntry, std::optional<double> duration, double position);

        bool isPlaying = false;
        bool isLastEntry = false;
        double remaining = 0;

        bool operator==(const Moment&) const = default;
    };

    // The queue stands on its current entry and nothing follows it.
    static bool isLastEntry(const QueueState& queue);
    // The nearest song at or before the current entry that may play automatically.
    static std::optional<Track> seedTrack(const QueueState& queue, const std::function<bool(const Track&)>& allowed);
    static bool shouldContinue(const Moment& previous, bool isPlayingNow, double secondsSinceCommand,
                               double secondsSinceMoment);
};

}  // namespace lorvane
