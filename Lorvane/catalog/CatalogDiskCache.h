// CatalogDiskCache: recent catalog answers kept across launches in one JSON file under the user's
// Caches folder, read once at creation and rewritten whole, atomically, after every store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/LatestFileWriter.h"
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
    // time of the load's retention check and of the statistics. offMain: the file is written by a
    // LatestFileWriter, never in the caller's turn: a store returns at once and only the newest
    // bytes waiting are written.
    CatalogDiskCache(std::optional<std::filesystem::path> directory, const WallClock& clock, bool offMain = false);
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
    // write waiting is dropped; one under way never lands.
    void clear();
    // Ends the writes off the main loop: what waits is written until `deadline`, when one is
    // given; answers whether everything ended.
    bool closeWrites(std::optional<std::chrono::steady_clock::time_point> deadline);
    // The byte count is that of the newest bytes handed to a write not yet landed.
    CatalogCacheStatistics statistics(std::optional<std::string> countryCode) const;

private:
    static bool isRetained(const Entry& entry, Date now);
    void load();
    void evictOldest();
    void write();

    std::optional<std::filesystem::path> url_;
    const WallClock& clock_;
    std::map<std::string, Entry> entries_;
    // None when the file is written in the caller's turn.
    std::unique_ptr<platform::LatestFileWriter> writer_;
    // The size of the newest bytes staged: what the file is about to hold while a write waits.
    std::size_t stagedSize_ = 0;
};

}  // namespace lorvane
