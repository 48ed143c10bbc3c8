// WriteLeftovers: what whole-file writes killed midway left in the folders this program writes,
// removed at the start.
#pragma once

#include <filesystem>
#include <optional>

#include "LorvaneCore/foundation/Date.h"
#include "Lorvane/storage/Container.h"

namespace lorvane {

struct WriteLeftovers {
    // Removes the leftovers written and linked before `startedAt` (the writes of this run may be
    // under way) from the container's preferences, application support, caches and temporary
    // folders, the payload files of uploads killed before their end among them, and from this
    // program's own folders in `syncFolder`, never from the rest of it, which belongs to the
    // user. Each folder is walked once. Answers how many names went.
    static int removeAtStart(const Container& container, const std::optional<std::filesystem::path>& syncFolder,
                             Date startedAt);
};

}  // namespace lorvane
