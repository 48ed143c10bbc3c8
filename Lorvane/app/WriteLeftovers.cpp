// The folders whose leftovers go at the start, and the one file of the sync folder's top.
#include "Lorvane/app/WriteLeftovers.h"

#include <chrono>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Platform/AtomicFile.h"
#include "Platform/LeftoverSweep.h"
#include "Platform/cloud/CloudAccount.h"

namespace lorvane {

int WriteLeftovers::removeAtStart(const Container& container, const std::optional<std::filesystem::path>& syncFolder,
                                  Date startedAt) {
    using std::chrono::system_clock;
    const system_clock::time_point before(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::duration<double>(startedAt.timeIntervalSince1970())));
    int removed = 0;
    for (const std::filesystem::path& folder : {container.preferences, container.caches / "Lorvane"}) {
        removed += platform::AtomicFile::removeLeftovers(folder, before);
    }
    // Every writer's temporaries anywhere under `folder`, and at its top the files of its own kind
    // that only a killed write leaves: one walk takes both.
    const auto sweep = [&before](const std::filesystem::path& folder, bool (*topLevel)(const std::filesystem::path&)) {
        return platform::LeftoverSweep::remove(
            folder, before, platform::LeftoverSweep::Reach::subfolders, [&folder, topLevel](const std::filesystem::path& file) {
                return platform::AtomicFile::isLeftoverName(file.filename().string()) ||
                       (file.parent_path() == folder && topLevel(file));
            });
    };
    // The marker's temporary file lies at the top of the data folder, beside the marker (one of
    // an earlier Lorvane's has a name of its own); the temporary folder holds the uploads'
    // payload files.
    removed += sweep(container.applicationSupport,
                     [](const std::filesystem::path& file) { return ContainerBootstrap::isEarlierMarkerLeftover(file); });
    removed += sweep(container.temporary, [](const std::filesystem::path& file) {
        return AppleUserCloudGateway::isUploadFileName(file.filename().string());
    });
    if (syncFolder) {
        removed += platform::AtomicFile::removeLeftovers(*syncFolder / "KeyValueStore", before);
        removed += platform::AtomicFile::removeLeftovers(*syncFolder / "CloudKit", before);
        removed += platform::AtomicFile::removeLeftoversOf(*syncFolder / platform::CloudAccount::fileName, before);
    }
    return removed;
}

}  // namespace lorvane
