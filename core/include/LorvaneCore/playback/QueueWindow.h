// The part of the application queue that the system player holds: the first window from the
// start entry, the next batch once few entries are left, and an entry's neighbour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/QueueEntry.h"

namespace lorvane {

struct QueueWindow {
    static constexpr std::size_t initialWindow = 4;
    static constexpr std::size_t expansionThreshold = 4;
    static constexpr std::size_t batchSize = 4;

    // The start entry and at most three after it; empty when no entry has the start id.
    static std::vector<QueueEntry> initial(const std::vector<QueueEntry>& entries, const UUID& start);
    // The next entries of desired after the last managed one, once at most four managed entries
    // follow the current one; empty when nothing is due or the managed tail left desired.
    static std::vector<QueueEntry> nextBatch(const std::vector<QueueEntry>& desired,
                                             const std::vector<QueueEntry>& managed,
                                             const std::optional<UUID>& current);
    // The id offset places from "from", or none outside the list.
    static std::optional<UUID> entryID(const std::vector<QueueEntry>& entries, const std::optional<UUID>& from,
                                       std::int64_t offset);
};

}  // namespace lorvane
