// The user's consent that playback counts in the Apple Music listening history, and the
// diagnostics of what the player's queues were asked and report.
#pragma once

#include <functional>
#include <optional>

#include "LorvaneCore/foundation/Log.h"
#include "Lorvane/playback/PlaybackHistoryDiagnostic.h"
#include "Platform/player/PlayerQueue.h"

namespace lorvane {

class PlaybackListeningHistory {
public:
    using Record = std::function<void(const PlaybackHistoryDiagnostic&)>;

    explicit PlaybackListeningHistory(Record record) : record(std::move(record)) {}

    bool isEnabled = false;
    std::optional<PlaybackHistoryDiagnostic> lastObservation;
    const Record record;

    // Reads the queue's flag and records; an observed report equal to the last one is dropped.
    void observe(const platform::PlayerQueue& queue, PlaybackHistoryDiagnostic::Stage stage,
                 std::optional<bool> playing);

    // One line in the "PlaybackHistory" category.
    static void log(const Log& log, const PlaybackHistoryDiagnostic& diagnostic);
};

}  // namespace lorvane
