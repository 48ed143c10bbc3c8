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
    if (disabled) return;
    url_ = directory / fileName;
    writer_ = std::make_shared<platform::LatestFileWriter>(*url_);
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

void DiscoveryCacheStore::save(const DiscoveryCache& cache) const { waitFor(stage(cache)); }

std::uint64_t DiscoveryCacheStore::stage(DiscoveryCache cache) const {
    if (!writer_) return 0;
    return writer_->stage([cache = std::move(cache)]() mutable {
        cache.prune();
        std::string text = json::encodeText(cache);
        if (text.size() > maximumBytes) throw DiscoveryCatalogError::invalidResponse();
        return text;
    });
}

void DiscoveryCacheStore::waitFor(std::uint64_t sequence) const {
    if (!writer_) return;
    // Nothing was staged: the writes had been closed, and nothing is written.
    if (sequence == 0) throw platform::LatestFileWriter::Abandoned();
    writer_->waitFor(sequence);
}

void DiscoveryCacheStore::finishWrites() const {
    if (writer_) writer_->finish();
}

void DiscoveryCacheStore::remove() const {
    if (writer_) writer_->clear();
}

bool DiscoveryCacheStore::close(std::optional<std::chrono::steady_clock::time_point> deadline) const {
    return !writer_ || writer_->close(deadline);
}

}  // namespace lorvane
