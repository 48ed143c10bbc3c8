// Loading, storing and rewriting the catalog cache file.
#include "Lorvane/catalog/CatalogDiskCache.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

#include "LorvaneAsync/Spawn.h"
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

// Shared by the main thread and the background work's; `mutex` guards what the two share.
struct CatalogDiskCache::Writer {
    Writer(std::filesystem::path url, async::BackgroundWork& work, async::Executor& executor)
        : url(std::move(url)), work(work), executor(executor) {}

    const std::filesystem::path url;
    async::BackgroundWork& work;
    async::Executor& executor;

    std::mutex mutex;
    std::condition_variable idle;
    // The newest bytes no write has taken yet.
    std::optional<std::string> waiting;
    bool writing = false;
    // The file goes again once the write under way has landed: the cache was cleared meanwhile.
    bool removesAfter = false;
    // The size of the newest bytes handed over, until they land: what the file is about to hold.
    std::optional<std::size_t> handedSize;

    // Main thread only. `open` is false once the cache is gone, and with it the work's guarantee.
    bool open = true;
    bool scheduled = false;

    // On the background work: writes (and removes) what waits until nothing does.
    void writeWaiting() {
        std::unique_lock lock(mutex);
        while (waiting || removesAfter) {
            // The removal first: the bytes waiting were stored after the clearing.
            const bool removes = std::exchange(removesAfter, false);
            std::optional<std::string> bytes = removes ? std::nullopt : std::exchange(waiting, std::nullopt);
            writing = true;
            lock.unlock();
            if (removes) {
                std::error_code ignored;
                std::filesystem::remove(url, ignored);
            } else {
                writeFile(url, *bytes);
            }
            lock.lock();
            writing = false;
            if (!waiting) handedSize.reset();
            idle.notify_all();
        }
    }
};

CatalogDiskCache::CatalogDiskCache(std::optional<std::filesystem::path> directory, const WallClock& clock,
                                   async::BackgroundWork* work, async::Executor* executor)
    : clock_(clock) {
    if (directory) {
        url_ = *directory / std::filesystem::path(std::string(relativePath));
        if (work != nullptr && executor != nullptr) writer_ = std::make_shared<Writer>(*url_, *work, *executor);
    }
    load();
}

CatalogDiskCache::~CatalogDiskCache() {
    if (!writer_) return;
    writer_->open = false;
    std::unique_lock lock(writer_->mutex);
    writer_->idle.wait(lock, [this] { return !writer_->writing; });
    if (std::optional<std::string> bytes = std::exchange(writer_->waiting, std::nullopt)) {
        writeFile(writer_->url, *bytes);
    }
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
        if (!isRetained(entry, now)) continue;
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
    while (start < key.size()) {
        const std::size_t colon = std::min(key.find(':', start), key.size());
        if (colon > start) return key.substr(start, colon - start);
        start = colon + 1;
    }
    return std::nullopt;
}

void CatalogDiskCache::store(const CatalogResults& result, const std::string& key, Date now, double lifetime) {
    if (!CatalogCacheFile::keepsOnDisk(key)) return;
    std::erase_if(entries_, [now](const auto& item) { return !isRetained(item.second, now); });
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
    {
        std::lock_guard lock(writer_->mutex);
        writer_->handedSize = data.size();
        writer_->waiting = std::move(data);
    }
    schedule();
}

void CatalogDiskCache::schedule() {
    if (writer_->scheduled) return;
    writer_->scheduled = true;
    async::spawnDetached(writer_->executor, drain(writer_));
}

async::Task<void> CatalogDiskCache::drain(std::shared_ptr<Writer> writer) {
    // A cache gone has written what waited, and its work may be gone after it.
    if (!writer->open) co_return;
    try {
        // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
        std::function<void()> job = [writer] { writer->writeWaiting(); };
        co_await writer->work.run(std::move(job));
    } catch (...) {
        // A cancelled wait: what still waits goes with the next store or when the cache goes.
    }
    writer->scheduled = false;
    if (!writer->open) co_return;
    bool more = false;
    {
        std::lock_guard lock(writer->mutex);
        more = writer->waiting.has_value() || writer->removesAfter;
    }
    if (!more) co_return;
    writer->scheduled = true;
    async::spawnDetached(writer->executor, drain(writer));
}

void CatalogDiskCache::clear() {
    entries_.clear();
    if (!url_) return;
    if (writer_) {
        std::lock_guard lock(writer_->mutex);
        writer_->waiting.reset();
        writer_->handedSize.reset();
        // A write under way lands after the deletion below: its file goes too, once it has.
        writer_->removesAfter = writer_->writing;
    }
    std::error_code error;
    if (!std::filesystem::exists(*url_, error)) return;
    if (!std::filesystem::remove(*url_, error) && error) {
        throw platform::FileSystemError(error, *url_);
    }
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
    std::optional<std::size_t> handed;
    bool removing = false;
    if (writer_) {
        std::lock_guard lock(writer_->mutex);
        handed = writer_->handedSize;
        removing = writer_->removesAfter;
    }
    if (handed) {
        statistics.byteCount = static_cast<std::int64_t>(*handed);
    } else if (url_ && !removing) {
        std::error_code error;
        const auto size = std::filesystem::file_size(*url_, error);
        if (!error) statistics.byteCount = static_cast<std::int64_t>(size);
    }
    statistics.countryCode = std::move(countryCode);
    return statistics;
}

}  // namespace lorvane
