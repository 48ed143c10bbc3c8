// ArtworkPipeline: artwork URLs to decoded pictures of an asked size, behind the one trust rule:
// identical requests share one load, pictures are kept within a byte budget, decoding runs off
// the main thread, and a reset drops everything cached or in flight. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/artwork/ArtworkMemoryCache.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/artwork/ArtworkSource.h"

class QThreadPool;

namespace lorvane {

class ArtworkPipeline {
public:
    // Turns bytes into a picture at a pixel size; called on a worker thread.
    using Decode = std::function<std::optional<QImage>(const std::string& bytes, int pixelSize)>;

    // executor runs the loads (the main loop's); source and pool outlive the pipeline. Without a
    // pool decoding runs on Qt's global one.
    ArtworkPipeline(async::Executor& executor, platform::ArtworkSource& source, ArtworkTrust trust,
                    QThreadPool* pool = nullptr, Decode decode = {});
    ArtworkPipeline(const ArtworkPipeline&) = delete;
    ArtworkPipeline& operator=(const ArtworkPipeline&) = delete;
    // Loads still running end with no picture.
    ~ArtworkPipeline();

    // The one test for artwork URLs that may be downloaded.
    bool isTrusted(const URL& url) const { return trust_.isTrusted(url); }
    const ArtworkTrust& trust() const { return trust_; }

    // The picture at url with its longer side at the clamped pixel size (never larger than the
    // source). None for an absent or untrusted URL and for every failure. A caller's own
    // cancellation does not end a load others may share: it still gets the shared result.
    async::Task<std::optional<QImage>> image(std::optional<URL> url, int pixelSize);

    // A new generation: running loads are cancelled and store nothing, the picture cache and
    // the response cache are emptied.
    void reset();

    // Decoded bytes held by the picture cache.
    std::int64_t imageBytes() const { return bitmaps_.totalCost(); }
    // The response cache's usage with the decoded bytes: the image figure of the cache metrics.
    ArtworkCacheUsage cacheUsage() const;
    std::size_t loadsInFlight() const { return requests_.size(); }

private:
    using Lifetime = std::weak_ptr<ArtworkPipeline*>;

    static async::Task<std::optional<QImage>> load(Lifetime lifetime, URL url, int pixelSize, std::string key,
                                                   std::uint64_t generation);

    async::Executor& executor_;
    platform::ArtworkSource& source_;
    ArtworkTrust trust_;
    QThreadPool* pool_;
    Decode decode_;
    ArtworkMemoryCache<QImage> bitmaps_;
    std::map<std::string, async::TaskHandle<std::optional<QImage>>> requests_;
    std::uint64_t generation_ = 0;
    // Loads hold the pipeline weakly through this; it dies first with the pipeline.
    std::shared_ptr<ArtworkPipeline*> lifetime_;
};

}  // namespace lorvane
