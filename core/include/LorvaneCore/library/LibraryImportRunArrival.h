// One row of a running import's recent arrivals; the id tells rows apart and is never reused
// within a run.
#pragma once

#include <cstdint>
#include <string>

namespace lorvane {

struct LibraryImportRunArrival {
    std::int64_t id = 0;
    std::string label;

    bool operator==(const LibraryImportRunArrival&) const = default;
};

}  // namespace lorvane
