// The artwork pipeline: shared loads keyed by size and address, a generation that outdates the
// loads a reset overtakes, and decoding through the runtime's off-main helper.
#include "Lorvane/artwork/ArtworkPipeline.h"

#include <QImageReader>
#include <QThreadPool>

#include "Lorvane/artwork/ArtworkDecoder.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsyncQt/OffMain.h"
#include "LorvaneCore/artwork/ArtworkSizeRules.h"

namespace lorvane {

// Turns trusted addresses into decoded pictures, with one load for each size and address at a
// time. A call to image answers from the picture cache, joins a running load or starts one; the
// load fetches the bytes, decodes them on the pool and fills the cache. Loads reach the pipeline
// only through the weak lifetime and compare generations after each wait, so a reset or the
// destructor can overtake them.
ArtworkPipeline::ArtworkPipeline(async::Executor& executor, platform::ArtworkSource& source, ArtworkTrust trust,
                                 QThreadPool* pool, Decode decode)
    : executor_(executor),
      source_(source),
      trust_(std::move(trust)),
      pool_(pool != nullptr ? pool : QThreadPool::globalInstance()),
      decode_(decode ? std::move(decode) : Decode(&ArtworkDecoder::decode)),
      lifetime_(std::make_shared<ArtworkPipeline*>(this)) {
    if (QImageReader::allocationLimit() == 0 || QImageReader::allocationLimit() > ArtworkDecoder::allocationLimitMiB) {
        QImageReader::setAllocationLimit(ArtworkDecoder::allocationLimitMiB);
    }
}

ArtworkPipeline::~ArtworkPipeline() {
    // Dropped before the cancels, so that a caller woken by one no longer erases from requests_
    // while the loop walks it.
    lifetime_.reset();
    for (auto& [key, request] : requests_) request.cancel();
}

async::Task<std::optional<QImage>> ArtworkPipeline::image(std::optional<URL> url, int pixelSize) {
    if (!url || !trust_.isTrusted(*url)) co_return std::nullopt;
    const int size = ArtworkSizeRules::clampedPixelSize(pixelSize);
    // Built from the clamped size, so two requests whose sizes clamp to the same value share one
    // load and one cached picture.
    std::string key = ArtworkSizeRules::requestKey(size, *url);
    if (const QImage* cached = bitmaps_.find(key)) co_return *cached;
    if (auto running = requests_.find(key); running != requests_.end()) {
        // A copy of the handle, since the map's entry may be erased while this caller waits.
        const auto shared = running->second;
        co_return co_await shared.value();
    }
    const std::uint64_t generation = generation_;
    const auto handle = async::spawnDetached(executor_, load(lifetime_, *url, size, key, generation));
    requests_.emplace(key, handle);
    // The pipeline may be gone after the wait, so the frame keeps its own weak hold and tests it
    // before reading any member.
    Lifetime lifetime = lifetime_;
    std::optional<QImage> result = co_await handle.value();
    // After a reset the map belongs to the new generation, which may have its own load here.
    if (auto alive = lifetime.lock(); alive && generation_ == generation) requests_.erase(key);
    co_return result;
}

async::Task<std::optional<QImage>> ArtworkPipeline::load(Lifetime lifetime, URL url, int pixelSize, std::string key,
                                                        std::uint64_t generation) {
    // Answers the pipeline only while it lives, its generation is the load's and the load is not
    // cancelled. It has to be asked again after every wait, as each of these can change meanwhile.
    auto current = [&]() -> ArtworkPipeline* {
        auto alive = lifetime.lock();
        if (!alive || (*alive)->generation_ != generation || async::isCancelled()) return nullptr;
        return *alive;
    };
    try {
        ArtworkPipeline* self = current();
        if (self == nullptr) co_return std::nullopt;
        std::optional<std::string> bytes = co_await self->source_.fetch(std::move(url));
        self = current();
        if (self == nullptr || !bytes) co_return std::nullopt;
        // The job owns the bytes and a copy of the decoder, so the worker thread touches nothing
        // of the pipeline.
        auto job = [decode = self->decode_, data = std::move(*bytes), pixelSize] { return decode(data, pixelSize); };
        std::optional<QImage> image = co_await async::offMain(self->pool_, std::move(job));
        self = current();
        if (self == nullptr || !image) co_return std::nullopt;
        // The cost is the memory of the pixels: 320 by 320 at four bytes each is 1280 × 320 =
        // 409600 bytes.
        self->bitmaps_.insert(key, *image, std::int64_t(image->bytesPerLine()) * image->height());
        co_return image;
    } catch (...) {
        // Every failure, cancellation included, leaves the caller with its placeholder.
        co_return std::nullopt;
    }
}

void ArtworkPipeline::reset() {
    ++generation_;
    // Emptied before the cancels, so whatever they set off finds no old entry, and the next
    // request starts a load of its own.
    auto running = std::exchange(requests_, {});
    for (auto& [key, request] : running) request.cancel();
    bitmaps_.clear();
    source_.clearResponses();
}

ArtworkCacheUsage ArtworkPipeline::cacheUsage() const {
    ArtworkCacheUsage usage = source_.responseCacheUsage();
    // The source fills in its response figures; only the decoded bytes are added here.
    usage.decodedBytes = imageBytes();
    return usage;
}

}  // namespace lorvane
