// The read road of the catalog service: storefront and authorization, the memory cache, the disk
// cache, the shared loads, invalidation, and the saved answers of a first paint.
#include "Lorvane/catalog/MusicCatalogService.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/catalog/CatalogAnswerAge.h"
#include "LorvaneCore/catalog/CatalogReadKey.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Members are initialized in the order the class declares them, so inPlace_ exists before work_
// may refer to it. lifetime_ holds a pointer to the service without owning it; shared loads keep
// weak references to it and so notice when the service is gone.
MusicCatalogService::MusicCatalogService(platform::MusicService& music, platform::MusicAccount& account,
                                         AppleTraffic& traffic, const WallClock& clock, async::Executor& executor,
                                         std::optional<std::filesystem::path> cachesDirectory,
                                         std::function<std::string()> localeIdentifier, ArtworkTrust artworkTrust,
                                         async::BackgroundWork* work)
    : music_(music),
      account_(account),
      traffic_(traffic),
      clock_(clock),
      localeIdentifier_(std::move(localeIdentifier)),
      artworkTrust_(std::move(artworkTrust)),
      work_(work != nullptr ? *work : inPlace_),
      pending_(executor),
      generation_(UUID::random()),
      diskCache_(std::move(cachesDirectory), clock, work != nullptr),
      lifetime_(std::make_shared<MusicCatalogService*>(this)) {}

MusicCatalogService::~MusicCatalogService() {
    // Dropped before the cancellation, so a load that resumes because of it can no longer reach
    // the service.
    lifetime_.reset();
    pending_.cancelAll();
}

async::Task<std::string> MusicCatalogService::storefrontCountryCode() {
    async::checkCancellation();
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        invalidate();
        throw CatalogError(CatalogError::Case::authorizationRequired);
    }
    // Asked again on every call instead of answering from storefront_, which is how a changed
    // storefront is noticed.
    std::string code = co_await account_.currentCountryCode();
    async::checkCancellation();
    // The first storefront learned invalidates nothing; going from "us" to "gb" does.
    if (storefront_ && *storefront_ != code) {
        invalidate();
    }
    storefront_ = code;
    co_return code;
}

void MusicCatalogService::invalidate() {
    // Replaced before the reads are cancelled, so a load that still finishes sees a foreign
    // generation and does not store its answer. The disk cache and storefront_ are left as they
    // are.
    generation_ = UUID::random();
    pending_.cancelAll();
    activeSearchTerm_.reset();
    cache_.clear();
    songs_.clear();
    stations_.clear();
    artistSectionCursors_.clear();
    // Emitted last, so directly connected listeners find the caches already empty.
    emit generationChanged();
}

void MusicCatalogService::ensureCurrent(const UUID& snapshot) const {
    async::checkCancellation();
    if (generation_ != snapshot) {
        throw async::CancellationError();
    }
}

async::Task<CatalogResults> MusicCatalogService::read(std::string readKey, Lifetime lifetime, Load load) {
    async::checkCancellation();
    // Awaited before the generation is noted below, because it may invalidate. A snapshot taken
    // earlier would make this read cancel itself whenever the storefront had changed.
    const std::string country = co_await storefrontCountryCode();
    std::string fullKey = CatalogReadKey::fullKey(country, localeIdentifier_(), readKey);
    const Date now = clock_.now();
    // An entry counts only strictly before its expiry. Older ones may still be in the map, but
    // they serve savedAnswer, not this read.
    if (const auto hit = cache_.find(fullKey); hit != cache_.end() && now < hit->second.expiresAt) {
        co_return hit->second.result;
    }
    if (auto entry = diskCache_.freshEntry(fullKey, now)) {
        // Keeps the expiry from disk, so moving an answer into memory does not lengthen its life.
        cache_.insert_or_assign(fullKey, CacheEntry{entry->result, entry->expiresAt});
        co_return std::move(entry->result);
    }
    const UUID snapshot = generation_;
    const Alive alive = lifetime_;
    // Captures no this: the weak reference lets the load outlast the service and find out
    // afterwards.
    SharedReads<CatalogResults>::Load shared = [alive, load, lifetime, fullKey, snapshot] {
        return sharedLoad(alive, load, lifetime, fullKey, snapshot);
    };
    CatalogResults result = co_await pending_.value(fullKey, std::move(shared));
    // The caller may resume later than the load finished, so its own cancellation and the
    // generation are checked once more.
    ensureCurrent(snapshot);
    co_return result;
}

async::Task<CatalogResults> MusicCatalogService::sharedLoad(Alive alive, Load load, Lifetime lifetime,
                                                            std::string fullKey, UUID snapshot) {
    CatalogResults result = co_await load();
    async::checkCancellation();
    const auto self = alive.lock();
    // The service is looked up only after the load, as it may have been destroyed or invalidated
    // meanwhile. Nothing below suspends, so the check still holds when the answer is stored.
    if (!self || (*self)->generation_ != snapshot) {
        throw async::CancellationError();
    }
    (*self)->store(result, fullKey, lifetime(result));
    co_return result;
}

async::Task<CatalogResults> MusicCatalogService::publicRead(std::string readKey, Lifetime lifetime, Load load) {
    // Already inside an interactive scope, the read goes straight through, so retries are not
    // nested.
    if (AppleTraffic::currentInteractiveScope.get()) {
        co_return co_await read(std::move(readKey), std::move(lifetime), std::move(load));
    }
    std::function<UUID()> generation = [this] { return generation_; };
    // Copies its arguments into each read instead of moving them, because the attempt may run
    // several times.
    auto attempt = [this, readKey, lifetime, load] { return read(readKey, lifetime, load); };
    co_return co_await traffic_.readRetrying(std::move(generation), std::move(attempt));
}

async::Task<CatalogResults> MusicCatalogService::interactiveLoad(Load load) {
    co_return co_await traffic_.runInteractive(std::move(load));
}

MusicCatalogService::Load MusicCatalogService::interactive(Load request) {
    return [this, request = std::move(request)] { return interactiveLoad(request); };
}

MusicCatalogService::Lifetime MusicCatalogService::lasting(double seconds) {
    return [seconds](const CatalogResults&) { return seconds; };
}

void MusicCatalogService::store(const CatalogResults& result, const std::string& fullKey, double lifetime) {
    const Date now = clock_.now();
    // Only expired answers go; stale ones stay, since savedAnswer can still show them.
    std::erase_if(cache_, [now](const auto& item) {
        return CatalogAnswerAges::classify(item.second.expiresAt, now) == CatalogAnswerAge::expired;
    });
    // At 32 entries, the one that expires first makes room, however recently it was read. The map
    // cannot be empty here, so earliest points at a real entry.
    if (cache_.size() >= cacheLimit) {
        auto earliest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if (earliest == cache_.end() || it->second.expiresAt < earliest->second.expiresAt) earliest = it;
        }
        cache_.erase(earliest);
    }
    cache_.insert_or_assign(fullKey, CacheEntry{result, now.addingTimeInterval(lifetime)});
    // Takes the same now and lifetime as the memory entry, so both copies expire together.
    diskCache_.store(result, fullKey, now, lifetime);
}

// Unlike read, this neither waits nor invalidates: without authorization it just has no answer.
std::optional<SavedAnswer<CatalogResults>> MusicCatalogService::savedAnswer(const std::string& readKey, Date now) {
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        return std::nullopt;
    }
    // Before the first storefront read of a run, the country code stored on disk stands in, so
    // saved answers can be found at once.
    std::optional<std::string> country = storefront_ ? storefront_ : diskCache_.storedCountryCode();
    if (!country) return std::nullopt;
    const std::string fullKey = CatalogReadKey::fullKey(*country, localeIdentifier_(), readKey);
    if (const auto hit = cache_.find(fullKey); hit != cache_.end()) {
        switch (CatalogAnswerAges::classify(hit->second.expiresAt, now)) {
        case CatalogAnswerAge::fresh: return SavedAnswer<CatalogResults>{hit->second.result, true};
        case CatalogAnswerAge::stale: return SavedAnswer<CatalogResults>{hit->second.result, false};
        // Leaves the switch only, so the disk cache still gets its turn.
        case CatalogAnswerAge::expired: break;
        }
    }
    if (auto entry = diskCache_.usableEntry(fullKey, now)) {
        const bool fresh = now < entry->expiresAt;
        return SavedAnswer<CatalogResults>{std::move(entry->result), fresh};
    }
    return std::nullopt;
}

std::optional<SavedAnswer<CatalogResults>> MusicCatalogService::savedSearch(std::string_view term) {
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(term);
    if (trimmed.empty()) return std::nullopt;
    // Offset 0 is part of the key, so only the first page of a search can be found.
    return savedAnswer(CatalogReadKey::search(trimmed, 0), clock_.now());
}

}  // namespace lorvane
