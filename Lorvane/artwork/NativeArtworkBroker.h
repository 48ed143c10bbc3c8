// NativeArtworkBroker: artwork that MusicKit hands out only as a native reference (a URL whose
// scheme is not http, https or file), looked up again by the library item that carries it, shared
// between readers, cached for 300 s, at most 3 lookups at a time, every outcome to a throttled log.
// Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/access/ArtworkRequestLimiter.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Platform/music/Artwork.h"

namespace lorvane {

// What the loader found for one identifier: the item's own identifier and its artwork, if any.
struct NativeArtworkResult {
    ResourceID id;
    std::optional<platform::Artwork> artwork;
};

// The outcomes written to the log, by the names logged.
enum class NativeArtworkOutcome {
    registered, unregisteredURL, cached, lookup, sdkItemMissing, sdkArtworkMissing, idMismatch, urlRotated,
    urlUnavailable, authorizationDenied, sdkError, canceled, stale, delivered, sampleStarted, sampleResolved,
    sampleUnavailable
};
std::string_view outcomeName(NativeArtworkOutcome outcome);

class NativeArtworkBroker {
public:
    using Loader = std::function<async::Task<std::optional<NativeArtworkResult>>(ResourceID)>;
    static constexpr int defaultMaximumEntries = 256;
    static constexpr double freshSeconds = 300;

    // maximumEntries below 1 keeps 1. executor (the main loop's), clock outlive the broker.
    NativeArtworkBroker(async::Executor& executor, const WallClock& clock, Log log, int maximumEntries, Loader loader);
    NativeArtworkBroker(const NativeArtworkBroker&) = delete;
    NativeArtworkBroker& operator=(const NativeArtworkBroker&) = delete;
    ~NativeArtworkBroker();

    // True for a URL whose scheme, lower-cased, is not "http", "https" or "file".
    static bool isNativeReference(const URL& url);
    // True when the artwork's URL at 240 pixels (songs) or 320 (every other kind) equals url:
    // the sizes at which the catalog readers take an item's artwork URL.
    static bool artworkMatches(const platform::Artwork& artwork, const URL& url, ResourceKind kind);

    // Each native url of the snapshot's library items and the items that show it.
    using Identities = std::unordered_map<std::string, std::vector<ResourceID>>;
    // The identities of the snapshot: a walk of every list, touching nothing but the snapshot, so
    // it may run on another thread.
    static Identities identitiesOf(const UserSnapshot& snapshot);
    // Rebuilds the identities from the library items of the snapshot (what remember added and
    // the snapshot lacks is dropped), logs the counts and raises the revision.
    void updateIdentities(const UserSnapshot& snapshot);
    // The same with identities worked out elsewhere; dropped when another update came after
    // `updatesBefore` (identityUpdates() when they were asked for), which read a newer snapshot.
    void adoptIdentities(Identities identities, std::uint64_t updatesBefore);
    std::uint64_t identityUpdates() const { return identityUpdates_; }
    // Records an artwork a catalog reader already holds, when it matches its native url.
    void remember(const platform::Artwork& artwork, const URL& url, const ResourceID& id);
    // The artwork of a registered native url; none for every failure (the log says why). A reader
    // cancelled while waiting gets none; the lookup goes on while other readers wait for it.
    async::Task<std::optional<platform::Artwork>> artwork(URL url);
    // A new generation: lookups in flight are cancelled, pending lookups and the cache emptied,
    // the revision raised. The identities stay.
    void reset();
    // Empties the identities too, for the reset of all user data; the revision is not raised.
    void clearIdentities() {
        identities_.clear();
        ++identityUpdates_;
    }

    std::uint64_t revision() const { return revision_; }
    // Called after every raise of the revision, so views ask again.
    void setRevisionObserver(std::function<void()> observer) { revisionObserver_ = std::move(observer); }
    std::size_t identityCount() const { return identities_.size(); }
    std::size_t cachedCount() const { return cache_.size(); }
    std::size_t pendingCount() const { return pending_.size(); }

    // Adds count to the outcome's running total for kind and writes a line for the first three,
    // every 25th, and every "registered".
    void logOutcome(NativeArtworkOutcome outcome, std::string_view kind, long count);
    void logError(std::exception_ptr error, std::string_view kind);

    // In development builds (bundleIdentifier ending ".dev"): asks for one native sample each of
    // the snapshot's first song, album and artist, writing how each went.
    async::Task<void> auditSchemes(UserSnapshot snapshot, std::string bundleIdentifier);

private:
    using Lifetime = std::weak_ptr<NativeArtworkBroker*>;
    struct CacheEntry {
        platform::Artwork artwork;
        Date expiry;
        std::uint64_t access;
    };
    struct Pending {
        UUID id;
        async::TaskHandle<std::optional<platform::Artwork>> task;
        std::set<std::string> readers;
    };

    static async::Task<std::optional<platform::Artwork>> lookup(Lifetime lifetime, URL url, std::vector<ResourceID> ids,
                                                                std::uint64_t generation);
    void store(const platform::Artwork& artwork, const URL& url);
    void finishReader(const std::string& url, const UUID& lookupID, const std::string& readerID);
    std::string_view representativeKind(const std::string& url) const;
    void raiseRevision();

    async::Executor& executor_;
    const WallClock& clock_;
    Log log_;
    Loader loader_;
    int maximumEntries_;
    ArtworkRequestLimiter limiter_;
    std::uint64_t revision_ = 0;
    std::uint64_t identityUpdates_ = 0;
    std::function<void()> revisionObserver_;
    // By the URL's absolute string; identifiers in the order they were met.
    std::unordered_map<std::string, std::vector<ResourceID>> identities_;
    std::unordered_map<std::string, CacheEntry> cache_;
    std::unordered_map<std::string, Pending> pending_;
    std::uint64_t generation_ = 0;
    std::uint64_t access_ = 0;
    std::map<std::string, long> counters_;
    std::shared_ptr<NativeArtworkBroker*> lifetime_;
};

}  // namespace lorvane
