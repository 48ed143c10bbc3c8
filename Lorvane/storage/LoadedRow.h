// One row of the local database as a load reads it: its position, identity and JSON payload, without
// the key, area and date that only writers use.
#pragma once

#include <cstdint>
#include <string>

namespace lorvane {

struct LoadedRow {
    std::int64_t position = 0;
    std::string identity;
    std::string payload;

    bool operator==(const LoadedRow&) const = default;
};

}  // namespace lorvane
