// Reads and writes the discovery cache as "discoveries-v1.json" in the container's Caches
// folder. The file is input like any other: one over its bound, unreadable, malformed or of
// another context is ignored as a whole and yields an empty cache. Every write of the file goes
// through one LatestFileWriter, shared by the copies of a store, so that a removal outlives them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "LorvaneCore/taste/DiscoveryContext.h"
#include "Platform/LatestFileWriter.h"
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
    // Writes a pruned copy atomically and returns once it is written; throws DiscoveryCatalogError
    // invalidResponse above the bound (nothing written), the file system's errors, and
    // platform::LatestFileWriter::Abandoned when a removal or the close came first (a save after
    // the close writes nothing). A disabled store does nothing.
    void save(const DiscoveryCache& cache) const;
    // The same without waiting, off the caller's thread (pruned and encoded there too): the newest
    // cache staged is the one written. Answers its place for waitFor (0 when disabled or closed).
    std::uint64_t stage(DiscoveryCache cache) const;
    // Blocks until the cache staged as `sequence`, or a newer one, was written; throws as save does,
    // Abandoned for the 0 a closed store answers.
    void waitFor(std::uint64_t sequence) const;
    // Blocks until every cache staged so far was tried.
    void finishWrites() const;
    // Removes the file if there is one; no cache staged before lands after it.
    void remove() const;
    // Ends the writes: what waits is written until `deadline`; answers whether all ended.
    bool close(std::optional<std::chrono::steady_clock::time_point> deadline) const;

private:
    std::optional<std::filesystem::path> url_;
    std::shared_ptr<platform::LatestFileWriter> writer_;
};

}  // namespace lorvane
