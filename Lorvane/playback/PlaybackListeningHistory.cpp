// Recording the consent diagnostics, with repeated observations suppressed.
#include "Lorvane/playback/PlaybackListeningHistory.h"

namespace lorvane {

// Pairs the user's choice in isEnabled with what the queue itself reports and passes the result to
// record, if one is set; log separately turns such a diagnostic into text.
void PlaybackListeningHistory::observe(const platform::PlayerQueue& queue, PlaybackHistoryDiagnostic::Stage stage,
                                       std::optional<bool> playing) {
    PlaybackHistoryDiagnostic diagnostic{stage, isEnabled, queue.affectsListeningHistory(), playing};
    if (stage == PlaybackHistoryDiagnostic::Stage::observed) {
        // Every field is compared, so playing changing from yes to no is recorded again. Other
        // stages skip this check and leave lastObservation untouched.
        if (lastObservation == diagnostic) return;
        lastObservation = diagnostic;
    }
    if (record) record(diagnostic);
}

void PlaybackListeningHistory::log(const Log& log, const PlaybackHistoryDiagnostic& diagnostic) {
    // An absent value gets its own word, keeping it distinct from false.
    std::string_view applied = !diagnostic.applied ? "not-active" : *diagnostic.applied ? "on" : "off";
    std::string_view playing = !diagnostic.playing ? "not-sampled" : *diagnostic.playing ? "yes" : "no";
    log.log(LogLevel::notice, "Listening history: stage=%{public}s requested=%{public}s applied=%{public}s playing=%{public}s",
            PlaybackHistoryDiagnostic::rawValue(diagnostic.stage), diagnostic.requested ? "on" : "off", applied,
            playing);
}

}  // namespace lorvane
