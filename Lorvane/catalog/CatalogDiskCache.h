// CatalogDiskCache: recent catalog answers kept across launches in one JSON file under the user's
// Caches folder, read once at creation and rewritten whole, atomically, after every store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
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
// overwrites it; a failed write keeps the answers in memory. The answers are read from memory, so
// a read sees every store at once, whenever its write lands.
class CatalogDiskCache {
public:
    using Entry = CatalogCacheEntry;

    static constexpr std::string_view relativePath = "Lorvane/Catalog/v1/cache.json";
    static constexpr std::size_t maximumBytes = CatalogCacheFile::maximumBytes;
    static constexpr std::size_t maximumEntries = CatalogCacheFile::maximumEntries;

    // directory: the user's Caches folder, or none to keep no file (sample mode). clock gives the
    // time of the load's retention check and of the statistics. With work (and the executor the
    // writes are started on), the file is written there, never in the caller's turn: a store
    // returns at once and only the newest bytes waiting are written. Both outlive the cache.
    CatalogDiskCache(std::optional<std::filesystem::path> directory, const WallClock& clock,
                     async::BackgroundWork* work = nullptr, async::Executor* executor = nullptr);
    // Writes what still waits, after the write under way.
    ~CatalogDiskCache();
    CatalogDiskCache(const CatalogDiskCache&) = delete;
    CatalogDiskCache& operator=(const CatalogDiskCache&) = delete;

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
    // Empties the cache and deletes the file; a failed deletion is thrown (FileSystemError). A
    // write waiting is dropped; one under way is deleted again once it lands.
    void clear();
    // The byte count is that of the newest bytes handed to a write not yet landed.
    CatalogCacheStatistics statistics(std::optional<std::string> countryCode) const;

private:
    struct Writer;

    static bool isRetained(const Entry& entry, Date now);
    static async::Task<void> drain(std::shared_ptr<Writer> writer);
    void load();
    void evictOldest();
    void write();
    void schedule();

    std::optional<std::filesystem::path> url_;
    const WallClock& clock_;
    std::map<std::string, Entry> entries_;
    // Shared with the writes under way; none when the file is written in the caller's turn.
    std::shared_ptr<Writer> writer_;
};

}  // namespace lorvane
