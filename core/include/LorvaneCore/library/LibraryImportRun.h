// LibraryImportRun: the progress of one library import as the user sees it: the furthest stage
// reported, each stage's count, the identification total and the last few arrivals.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "LorvaneCore/library/LibraryImportRunArrival.h"
#include "LorvaneCore/library/LibraryImportStage.h"
#include "LorvaneCore/library/LibraryImportStageStatus.h"
#include "LorvaneCore/library/LibraryImportUpdate.h"
#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

struct LibraryImportRun {
    static constexpr std::size_t arrivalLimit = 6;

    // At stage songs, with no counts, arrivals or total.
    explicit LibraryImportRun(Date startedAt) : startedAt(startedAt) {}

    Date startedAt;
    LibraryImportStage stage = LibraryImportStage::songs;
    // The largest total reported for identifyingArtists.
    std::optional<std::int64_t> identifyingTotal;
    // Newest first, labels unique, at most arrivalLimit.
    std::vector<LibraryImportRunArrival> arrivals;
    // A stage without an entry counts 0.
    std::map<LibraryImportStage, std::int64_t> counts;
    // The id of the newest arrival; 0 before the first.
    std::int64_t arrivalSerial = 0;

    std::int64_t count(LibraryImportStage of) const;
    LibraryImportStageStatus stageStatus(LibraryImportStage of) const;
    // Whole seconds since the start, truncated, never negative.
    std::chrono::seconds elapsed(Date now) const;

    // Raises the update's stage count to its count (counts never fall, whatever the stage) and
    // the identification total to its total. A report about an earlier stage stops there;
    // otherwise the run moves to the update's stage and its labelled arrivals go to the front,
    // each replacing an older entry of the same label, and the list keeps its newest six.
    void apply(const LibraryImportUpdate& update);

    bool operator==(const LibraryImportRun&) const = default;
};

}  // namespace lorvane
