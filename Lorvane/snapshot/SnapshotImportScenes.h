// The import scenes ("empty-…"): an empty library, import turned off, and the import status a
// real run reaches only through a library import, set directly.
#pragma once

#include <string>
#include <vector>

#include "Lorvane/snapshot/SnapshotModel.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/library/LibraryImportArrival.h"
#include "LorvaneCore/library/LibraryImportStatus.h"

namespace lorvane {

class SnapshotImportScenes final {
public:
    // Every running sample import started this long before its status was built.
    static constexpr double importAge = 252;

    static void apply(const std::string& scene, SnapshotModel& model);
    // The status of the scene, its running import started `importAge` before `now`.
    static LibraryImportStatus importStatus(const std::string& scene, Date now);
    static std::vector<LibraryImportArrival> sampleArrivals();
    // "Eletrônica", the one Explore item of "empty-bar".
    static CatalogExploreItem sampleExploreItem();
};

}  // namespace lorvane
