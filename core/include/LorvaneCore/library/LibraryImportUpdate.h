// One progress report of the importer: a stage's count so far, the identification total when
// known, and what arrived since the previous report.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/library/LibraryImportArrival.h"
#include "LorvaneCore/library/LibraryImportStage.h"

namespace lorvane {

struct LibraryImportUpdate {
    LibraryImportStage stage = LibraryImportStage::songs;
    std::int64_t count = 0;
    std::optional<std::int64_t> total;
    std::vector<LibraryImportArrival> arrivals;

    bool operator==(const LibraryImportUpdate&) const = default;
};

}  // namespace lorvane
