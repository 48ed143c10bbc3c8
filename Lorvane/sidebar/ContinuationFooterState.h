// What the continuation footer under the queue and the tail of the station list say: the title
// and subtitle, whether the dotted rail joins them to the songs above, and the switch's look.
#pragma once

#include <QString>

#include <optional>

#include "Lorvane/playback/ContinuationUpcoming.h"
#include "LorvaneCore/model/QueueState.h"

namespace lorvane {

struct ContinuationFooterState {
    QString title;
    std::optional<QString> subtitle;
    bool showsRail = false;
    // The "Keep going with a station" switch is on (primary and selected).
    bool isOn = false;

    static ContinuationFooterState of(bool continuesWithStation, const std::optional<ContinuationUpcoming>& upcoming,
                                      const QueueState& queue, bool followsSongs);
    // The tail of the station list.
    static ContinuationFooterState stationTail(bool playsFromSong, bool hasUpcomingSongs);
    static QString toggleLabel();

    bool operator==(const ContinuationFooterState&) const = default;
};

}  // namespace lorvane
