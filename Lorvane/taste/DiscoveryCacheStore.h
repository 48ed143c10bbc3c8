// Reads and writes the discovery cache as "discoveries-v1.json" in the container's Caches
// folder. The file is input like any other: one over its bound, unreadable, malformed or of
// another context is ignored as a whole and yields an empty cache.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "LorvaneCore/taste/DiscoveryContext.h"
#include "Lorvane/taste/DiscoveryCache.h"

namespace lorvane {

class DiscoveryCacheStore {
public:
    static constexpr const char* fileName = "discoveries-v1.json";
    // Read only up to, and never written above, 2 MiB.
    static constexpr std::size_t maximumBytes = 2'097'152;

    // disabled (sample mode, sandbox validation): no file at all. Otherwise the file lies in
    // directory, the container's "Library/Caches/Lorvane".
    DiscoveryCacheStore(bool disabled, const std::filesystem::path& directory);

    const std::optional<std::filesystem::path>& url() const { return url_; }

    // The stored cache of this context, pruned; an empty cache for it on any failure.
    DiscoveryCache load(const DiscoveryContext& context) const;
    // Writes a pruned copy atomically; throws DiscoveryCatalogError invalidResponse above the
    // bound (nothing written), and the file system's errors. A disabled store does nothing.
    void save(const DiscoveryCache& cache) const;
    // Removes the file if there is one.
    void remove() const;

private:
    std::optional<std::filesystem::path> url_;
};

}  // namespace lorvane
