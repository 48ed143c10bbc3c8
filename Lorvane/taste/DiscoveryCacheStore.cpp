// The discovery cache file: size-bounded reads that never half-apply a file, atomic writes.
#include "Lorvane/taste/DiscoveryCacheStore.h"

#include <system_error>

#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace {

// Unreadable or too large reads as no file at all.
std::optional<std::string> readBounded(const std::filesystem::path& path, std::size_t bound) {
    try {
        return platform::AtomicFile::read(path, bound).bytes;
    } catch (const platform::FileSystemError&) {
        return std::nullopt;
    }
}

}  // namespace

DiscoveryCacheStore::DiscoveryCacheStore(bool disabled, const std::filesystem::path& directory) {
    if (!disabled) url_ = directory / fileName;
}

DiscoveryCache DiscoveryCacheStore::load(const DiscoveryContext& context) const {
    if (!url_) return DiscoveryCache(context);
    const auto text = readBounded(*url_, maximumBytes);
    if (!text) return DiscoveryCache(context);
    try {
        auto cache = json::decodeText<DiscoveryCache>(*text);
        if (cache.context != context) return DiscoveryCache(context);
        cache.prune();
        return cache;
    } catch (const std::exception&) {
        // Undecodable in any way: the whole file is ignored, never a part of it applied.
        return DiscoveryCache(context);
    }
}

void DiscoveryCacheStore::save(const DiscoveryCache& cache) const {
    if (!url_) return;
    DiscoveryCache pruned = cache;
    pruned.prune();
    const std::string text = json::encodeText(pruned);
    if (text.size() > maximumBytes) throw DiscoveryCatalogError::invalidResponse();
    platform::AtomicFile::write(*url_, text);
}

void DiscoveryCacheStore::remove() const {
    if (!url_) return;
    std::error_code error;
    std::filesystem::remove(*url_, error);
    if (error && error != std::errc::no_such_file_or_directory) throw platform::FileSystemError(error, *url_);
}

}  // namespace lorvane
