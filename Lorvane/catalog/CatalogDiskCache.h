// CatalogDiskCache: recent catalog answers kept across launches in one JSON file under the user's
// Caches folder, read once at creation and rewritten whole, atomically, after every store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "LorvaneCore/catalog/CatalogCacheFile.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane {

struct CatalogCacheStatistics {
    std::int64_t entryCount = 0;
    // The size of the cache file; 0 without a file.
    std::int64_t byteCount = 0;
    std::optional<Date> oldestEntryDate;
    std::optional<std::string> countryCode;
};

// Main thread only. File faults never fail a read: an unusable file is ignored and the next store
// overwrites it; a failed write keeps the answers in memory.
class CatalogDiskCache {
public:
    using Entry = CatalogCacheEntry;

    static constexpr std::string_view relativePath = "Lorvane/Catalog/v1/cache.json";
    static constexpr std::size_t maximumBytes = CatalogCacheFile::maximumBytes;
    static constexpr std::size_t maximumEntries = CatalogCacheFile::maximumEntries;

    // directory: the user's Caches folder, or none to keep no file (sample mode). clock gives the
    // time of the load's retention check and of the statistics.
    CatalogDiskCache(std::optional<std::filesystem::path> directory, const WallClock& clock);

    const std::optional<std::filesystem::path>& url() const { return url_; }
    const std::map<std::string, Entry>& entries() const { return entries_; }

    // The entry while it is fresh.
    std::optional<Entry> freshEntry(const std::string& key, Date now);
    // The entry while it is retained (fresh or stale); an entry past that is dropped.
    std::optional<Entry> usableEntry(const std::string& key, Date now);
    // The country code of the most recently stored entry's key.
    std::optional<std::string> storedCountryCode() const;

    // Keeps result under key (unless the key is one the file never keeps) and rewrites the file.
    void store(const CatalogResults& result, const std::string& key, Date now, double lifetime);
    // Empties the cache and deletes the file; a failed deletion is thrown (FileSystemError).
    void clear();
    CatalogCacheStatistics statistics(std::optional<std::string> countryCode) const;

private:
    static bool isRetained(const Entry& entry, Date now);
    void load();
    void evictOldest();
    void write();

    std::optional<std::filesystem::path> url_;
    const WallClock& clock_;
    std::map<std::string, Entry> entries_;
};

}  // namespace lorvane
