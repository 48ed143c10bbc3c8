// The discovery preparation of the scenes whose names begin with "discoveries": two sample
// artists pinned, the discovery controller run, and, by scene, captured while it still loads or
// while a second pass updates.
#pragma once

#include <string>

#include "Lorvane/snapshot/SnapshotModel.h"
#include "LorvaneAsync/Task.h"

namespace lorvane {

class SnapshotDiscoveries final {
public:
    static async::Task<void> prepare(SnapshotModel& model, std::string scene);
};

}  // namespace lorvane
