// Loading, storing and rewriting the catalog cache file.
#include "Lorvane/catalog/CatalogDiskCache.h"

#include <system_error>
#include <utility>

#include "LorvaneCore/catalog/CatalogAnswerAge.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace {

// A cache that cannot be written only costs a later fetch.
void writeFile(const std::filesystem::path& url, const std::string& bytes) {
    try {
        platform::AtomicFile::write(url, bytes);
    } catch (const std::exception&) {
    }
}

}  // namespace

// With no directory, url_ stays empty, so loading and writing return early and the answers live in
// memory alone. A writer is made only together with a url_, which is why later code may use *url_
// once writer_ is set. The clock is held by reference and must outlive the cache.
CatalogDiskCache::CatalogDiskCache(std::optional<std::filesystem::path> directory, const WallClock& clock,
                                   bool offMain)
    : clock_(clock) {
    if (directory) {
        url_ = *directory / std::filesystem::path(std::string(relativePath));
        if (offMain) writer_ = std::make_unique<platform::LatestFileWriter>(*url_);
    }
    load();
}

CatalogDiskCache::~CatalogDiskCache() = default;

bool CatalogDiskCache::closeWrites(std::optional<std::chrono::steady_clock::time_point> deadline) {
    // Without a writer each write has already ended inside store, so there is nothing to wait for.
    return !writer_ || writer_->close(deadline);
}

bool CatalogDiskCache::isRetained(const Entry& entry, Date now) {
    return CatalogAnswerAges::isUsable(CatalogAnswerAges::classify(entry.expiresAt, now));
}

void CatalogDiskCache::load() {
    entries_.clear();
    if (!url_) return;
    // The cache is only a shortcut: a file that cannot be read or is too large is as good as none.
    platform::AtomicFile::Contents contents;
    try {
        contents = platform::AtomicFile::read(*url_, maximumBytes);
    } catch (const platform::FileSystemError&) {
        return;
    }
    if (!contents.bytes) return;
    auto decoded = CatalogCacheFile::decode(*contents.bytes);
    if (!decoded) return;
    const Date now = clock_.now();
    for (auto& entry : *decoded) {
        // Entries past retention are left out of memory only; the file still holds them until the
        // next rewrite.
        if (!isRetained(entry, now)) continue;
        // The key is copied first because moving the entry takes its own key along. If the file
        // repeats a key, the later entry wins.
        std::string key = entry.key;
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
}

std::optional<CatalogDiskCache::Entry> CatalogDiskCache::usableEntry(const std::string& key, Date now) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    if (isRetained(found->second, now)) return found->second;
    entries_.erase(found);
    return std::nullopt;
}

std::optional<CatalogDiskCache::Entry> CatalogDiskCache::freshEntry(const std::string& key, Date now) {
    auto entry = usableEntry(key, now);
    // The bound is strict: an entry expiring exactly at now is no longer fresh. A stale one yields
    // none here but stays in the map, since usableEntry erases only what is past retention.
    if (entry && now < entry->expiresAt) return entry;
    return std::nullopt;
}

std::optional<std::string> CatalogDiskCache::storedCountryCode() const {
    const Entry* newest = nullptr;
    for (const auto& [key, entry] : entries_) {
        if (newest == nullptr || entry.createdAt > newest->createdAt) newest = &entry;
    }
    if (newest == nullptr) return std::nullopt;
    const std::string& key = newest->key;
    std::size_t start = 0;
    // Finds the first non-empty piece between colons: for "::us:x" the empty pieces at 0 and 1 are
    // skipped and "us" is returned. A key without a colon is returned whole, because min turns
    // npos into the key's length; an empty key or one of colons alone gives none.
    while (start < key.size()) {
        const std::size_t colon = std::min(key.find(':', start), key.size());
        if (colon > start) return key.substr(start, colon - start);
        start = colon + 1;
    }
    return std::nullopt;
}

void CatalogDiskCache::store(const CatalogResults& result, const std::string& key, Date now, double lifetime) {
    if (!CatalogCacheFile::keepsOnDisk(key)) return;
    // Purged before the size check, so that expired entries do not push out usable ones.
    std::erase_if(entries_, [now](const auto& item) { return !isRetained(item.second, now); });
    // Storing a key again renews createdAt, which moves the entry to the back of the eviction
    // order.
    entries_.insert_or_assign(key, Entry{key, result, now, now.addingTimeInterval(lifetime)});
    while (entries_.size() > maximumEntries) evictOldest();
    write();
}

void CatalogDiskCache::evictOldest() {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (oldest == entries_.end() || it->second.createdAt < oldest->second.createdAt) oldest = it;
    }
    if (oldest != entries_.end()) entries_.erase(oldest);
}

void CatalogDiskCache::write() {
    if (!url_) return;
    std::string data;
    // Encodes everything and, while the result is too large, drops the oldest entry and tries
    // again. Evicted entries leave memory too, and the loop ends at the latest when the map is
    // empty. The pointer list is rebuilt each round because an eviction would leave one dangling.
    for (;;) {
        std::vector<const Entry*> list;
        list.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) list.push_back(&entry);
        try {
            data = CatalogCacheFile::encode(list);
        } catch (const json::EncodingError&) {
            return;
        }
        if (data.size() <= maximumBytes || entries_.empty()) break;
        evictOldest();
    }
    if (data.size() > maximumBytes) return;
    if (!writer_) {
        writeFile(*url_, data);
        return;
    }
    // Taken before the move below empties data.
    stagedSize_ = data.size();
    // A cache that cannot be written only costs a later fetch: the failure is not waited for.
    writer_->stage([data = std::move(data)] { return data; });
}

void CatalogDiskCache::clear() {
    entries_.clear();
    if (!url_) return;
    if (writer_) {
        stagedSize_ = 0;
        writer_->clear();
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(*url_, error)) return;
    if (!std::filesystem::remove(*url_, error)) {
        // A false result without an error means the file was already gone, which counts as
        // cleared.
        if (error) throw platform::FileSystemError(error, *url_);
        return;
    }
    // Flushed, so that a power cut does not bring the cleared file back.
    platform::AtomicFile::syncFolder(url_->parent_path());
}

CatalogCacheStatistics CatalogDiskCache::statistics(std::optional<std::string> countryCode) const {
    const Date now = clock_.now();
    CatalogCacheStatistics statistics;
    for (const auto& [key, entry] : entries_) {
        if (!isRetained(entry, now)) continue;
        ++statistics.entryCount;
        if (!statistics.oldestEntryDate || entry.createdAt < *statistics.oldestEntryDate) {
            statistics.oldestEntryDate = entry.createdAt;
        }
    }
    // While a write waits, the file on disk is still the previous one or absent, so the staged
    // size is reported instead.
    if (writer_ && stagedSize_ > 0 && writer_->pending()) {
        statistics.byteCount = static_cast<std::int64_t>(stagedSize_);
    } else if (url_) {
        std::error_code error;
        const auto size = std::filesystem::file_size(*url_, error);
        if (!error) statistics.byteCount = static_cast<std::int64_t>(size);
    }
    statistics.countryCode = std::move(countryCode);
    return statistics;
}

}  // namespace lorvane
