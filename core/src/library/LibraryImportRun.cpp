// Folding progress reports into a run.
#include "LorvaneCore/library/LibraryImportRun.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

// Folds progress reports into the state of one running import. Within apply, counts and the
// identifying total never fall and the stage never moves back, so late or repeated reports do no
// harm. The other methods read that state against a stage or the current time.
std::int64_t LibraryImportRun::count(LibraryImportStage of) const {
    const auto found = counts.find(of);
    return found == counts.end() ? 0 : found->second;
}

LibraryImportStageStatus LibraryImportRun::stageStatus(LibraryImportStage of) const {
    if (of < stage) return LibraryImportStageStatus::done;
    if (of == stage) return LibraryImportStageStatus::running;
    return LibraryImportStageStatus::waiting;
}

std::chrono::seconds LibraryImportRun::elapsed(Date now) const {
    const double seconds = now.timeIntervalSince(startedAt);
    // Written as a negation so that NaN gives zero too, as does a clock set back before the start.
    // Otherwise fractions are cut: 59.9 gives 59.
    if (!(seconds > 0)) return std::chrono::seconds(0);
    return std::chrono::seconds(static_cast<std::int64_t>(std::trunc(seconds)));
}

void LibraryImportRun::apply(const LibraryImportUpdate& update) {
    counts[update.stage] = std::max(count(update.stage), update.count);
    if (update.stage == LibraryImportStage::identifyingArtists && update.total) {
        identifyingTotal = std::max(identifyingTotal.value_or(0), *update.total);
    }
    // A report from an earlier stage has raised its count by now, but its arrivals are dropped.
    if (update.stage < stage) return;
    stage = update.stage;
    for (const LibraryImportArrival& arrival : update.arrivals) {
        std::string label = arrival.label();
        if (label.empty()) continue;
        // A label already listed moves to the front under a new serial instead of appearing twice.
        std::erase_if(arrivals, [&](const LibraryImportRunArrival& entry) { return entry.label == label; });
        ++arrivalSerial;
        arrivals.insert(arrivals.begin(), LibraryImportRunArrival{arrivalSerial, std::move(label)});
    }
    // The newest stand first, so cutting the tail drops the oldest.
    if (arrivals.size() > arrivalLimit) arrivals.resize(arrivalLimit);
}

}  // namespace lorvane
