// The native artwork broker: identities from the user's data, shared lookups under the request
// limiter, a small recency-bounded cache with expiry, and the throttled outcome log.
#include "Lorvane/artwork/NativeArtworkBroker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

namespace {

// Finds artwork for addresses with a scheme of their own by asking a loader for the library items
// that carry them. updateIdentities must first register which items those are; artwork then
// answers from the cache or joins a lookup shared by all readers of the address. The lookup waits
// for a limiter slot, tries the items in turn and stores what it finds. A lookup ends when its
// last reader leaves, and a reset outdates the running ones by raising the generation. Outcomes
// are counted and logged at a reduced rate.
constexpr std::string_view unknownKind = "unknown";

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string_view kindName(ResourceKind kind) {
    return rawValue(kind);
}

// The side at which the catalog readers take an item's artwork URL.
int nativeSide(ResourceKind kind) {
    return kind == ResourceKind::song ? 240 : 320;
}

// The error's type in full, as the log names it.
std::string typeName(const std::type_info& type) {
    // Status 0 means the name was demangled; otherwise the raw name is used. The buffer comes from
    // malloc, hence std::free as its deleter.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string_view outcomeName(NativeArtworkOutcome outcome) {
    // Indexed by the enum's value without a range check, so the order must match the enum's and a
    // new outcome needs its name at the same place. The value 3, for example, reads "lookup".
    static constexpr std::string_view names[] = {
        "registered", "unregisteredURL", "cached", "lookup", "sdkItemMissing", "sdkArtworkMissing", "idMismatch",
        "urlRotated", "urlUnavailable", "authorizationDenied", "sdkError", "canceled", "stale", "delivered",
        "sampleStarted", "sampleResolved", "sampleUnavailable"};
    return names[static_cast<int>(outcome)];
}

// At least one entry is kept, so a maximum of 0 or below still leaves room for the artwork just
// stored.
NativeArtworkBroker::NativeArtworkBroker(async::Executor& executor, const WallClock& clock, Log log, int maximumEntries,
                                         Loader loader)
    : executor_(executor),
      clock_(clock),
      log_(std::move(log)),
      loader_(std::move(loader)),
      maximumEntries_(std::max(maximumEntries, 1)),
      limiter_(executor, ArtworkRequestLimiter::defaultLimit),
      lifetime_(std::make_shared<NativeArtworkBroker*>(this)) {}

NativeArtworkBroker::~NativeArtworkBroker() {
    // Goes before the cancels: in the other order a reader woken by one could still reach
    // finishReader and erase from pending_ while the loop walks it.
    lifetime_.reset();
    for (auto& [url, pending] : pending_) pending.task.cancel();
}

// The scheme is compared in lower case, so "HTTPS" counts as a web address too; an address without
// a scheme is not native.
bool NativeArtworkBroker::isNativeReference(const URL& url) {
    const std::string scheme = lowercased(url.scheme());
    return !scheme.empty() && scheme != "http" && scheme != "https" && scheme != "file";
}

// Asks the artwork for its address at the side used for that kind, 240 for a song and 320
// otherwise, and compares the whole text. Another side could give another address for the same
// picture.
bool NativeArtworkBroker::artworkMatches(const platform::Artwork& artwork, const URL& url, ResourceKind kind) {
    const auto sized = artwork.url(nativeSide(kind), nativeSide(kind));
    return sized && sized->absoluteString() == url.absoluteString();
}

// Maps each native address to the library items that carry it, without duplicates and in the order
// met. That order matters, because representativeKind names an address after its first item: one
// shared by a library track and its album is logged as the track's kind, since tracks are visited
// first.
NativeArtworkBroker::Identities NativeArtworkBroker::identitiesOf(const UserSnapshot& snapshot) {
    Identities identities;
    auto visit = [&](const ResourceID& id, const std::optional<URL>& url) {
        if (id.origin != ResourceOrigin::library || !url || !isNativeReference(*url)) return;
        auto& ids = identities[url->absoluteString()];
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const auto& track : snapshot.library) visit(track.id, track.artworkURL);
    for (const auto& resource : snapshot.libraryResources) visit(resource.id, resource.artworkURL);
    for (const auto& playlist : snapshot.playlists) {
        for (const auto& entry : playlist.entries) visit(entry.track.id, entry.track.artworkURL);
    }
    for (const auto& session : snapshot.history) visit(session.track.id, session.track.artworkURL);
    for (const auto& preference : snapshot.preferences) visit(preference.track.id, preference.track.artworkURL);
    for (const auto& pin : snapshot.pins) visit(pin.resource.id, pin.resource.artworkURL);
    return identities;
}

void NativeArtworkBroker::updateIdentities(const UserSnapshot& snapshot) {
    // Passing the present counter means this update is always adopted.
    adoptIdentities(identitiesOf(snapshot), identityUpdates_);
}

// updatesBefore is the counter as it stood before the identities were worked out. If two results
// both began at 4, the first adopted raises it to 5 and the second is dropped, so a slow result
// cannot replace a newer one.
void NativeArtworkBroker::adoptIdentities(Identities identities, std::uint64_t updatesBefore) {
    if (updatesBefore != identityUpdates_) return;
    ++identityUpdates_;
    identities_ = std::move(identities);
    for (ResourceKind kind : {ResourceKind::song, ResourceKind::album, ResourceKind::artist}) {
        long count = 0;
        for (const auto& [url, ids] : identities_) {
            // Adds 1 for an address with at least one item of this kind, however many there are;
            // an address shared by a song and an album counts once for each.
            count += std::any_of(ids.begin(), ids.end(), [&](const ResourceID& id) { return id.kind == kind; });
        }
        logOutcome(NativeArtworkOutcome::registered, kindName(kind), count);
    }
    raiseRevision();
}

// Takes in artwork obtained elsewhere, but only if it still gives exactly this address. The item
// is registered along with it, because artwork refuses an address without identities even when the
// cache holds it.
void NativeArtworkBroker::remember(const platform::Artwork& artwork, const URL& url, const ResourceID& id) {
    if (!isNativeReference(url) || !artworkMatches(artwork, url, id.kind)) return;
    auto& ids = identities_[url.absoluteString()];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    store(artwork, url);
}

// Each call adds at most one entry, so dropping one is enough to keep the bound. The new entry has
// the highest access stamp and cannot be the one dropped: among the stamps 4, 9 and 12 the entry
// with 4 goes. Expired entries stay until they are overwritten or dropped this way.
void NativeArtworkBroker::store(const platform::Artwork& artwork, const URL& url) {
    cache_[url.absoluteString()] = CacheEntry{artwork, clock_.now().addingTimeInterval(freshSeconds), ++access_};
    if (cache_.size() <= std::size_t(maximumEntries_)) return;
    auto oldest = cache_.begin();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->second.access < oldest->second.access) oldest = it;
    }
    cache_.erase(oldest);
}

std::string_view NativeArtworkBroker::representativeKind(const std::string& url) const {
    const auto found = identities_.find(url);
    if (found == identities_.end() || found->second.empty()) return unknownKind;
    return kindName(found->second.front().kind);
}

async::Task<std::optional<platform::Artwork>> NativeArtworkBroker::artwork(URL url) {
    const std::string key = url.absoluteString();
    const auto identities = identities_.find(key);
    if (!isNativeReference(url) || identities == identities_.end() || identities->second.empty()) {
        logOutcome(NativeArtworkOutcome::unregisteredURL, unknownKind, 1);
        co_return std::nullopt;
    }
    ++access_;
    // An expired entry is passed over here and replaced when the lookup stores its result.
    if (auto cached = cache_.find(key); cached != cache_.end() && clock_.now() < cached->second.expiry) {
        cached->second.access = access_;
        logOutcome(NativeArtworkOutcome::cached, representativeKind(key), 1);
        co_return cached->second.artwork;
    }
    // Names this one call among the lookup's readers, so that leaving takes out nobody else.
    const std::string readerID = UUID::random().uuidString();
    const std::uint64_t generation = generation_;
    auto pending = pending_.find(key);
    if (pending != pending_.end()) {
        pending->second.readers.insert(readerID);
    } else {
        // The lookup gets its own copy of the identities, since an update may replace the map
        // while it runs.
        auto task = async::spawnDetached(executor_, lookup(lifetime_, url, identities->second, generation));
        pending = pending_.emplace(key, Pending{UUID::random(), task, {readerID}}).first;
    }
    // Kept because the address may have a newer lookup by the time this reader leaves;
    // finishReader compares the two ids.
    const UUID lookupID = pending->second.id;
    const auto task = pending->second.task;
    Lifetime lifetime = lifetime_;
    // Runs twice for a cancelled reader, once from the posted job and once after the wait. The
    // second run finds the reader or the whole entry gone and changes nothing.
    auto finish = [lifetime, key, lookupID, readerID] {
        if (auto alive = lifetime.lock()) (*alive)->finishReader(key, lookupID, readerID);
    };
    // The waiting and the cancellation handler reach the frame's values through pointers: GCC 12
    // destroys some temporaries of a co_await expression twice, so none may own anything.
    async::Executor* executor = &executor_;
    const auto* lookupTask = &task;
    const auto* finishLater = &finish;
    auto wait = [lookupTask]() -> async::Task<std::optional<platform::Artwork>> { co_return co_await lookupTask->value(); };
    // A cancelled reader leaves the lookup at once, in a job of its own, and keeps waiting here.
    auto onCancel = [executor, finishLater] { executor->post(*finishLater); };
    std::optional<platform::Artwork> result = co_await async::withCancellationHandler(wait, onCancel);
    finish();
    auto alive = lifetime.lock();
    // A result that arrives after a reset or after the reader's cancellation is withheld. Whether
    // the broker lives is tested first, as generation_ must not be read otherwise.
    if (!alive || async::isCancelled() || generation_ != generation) co_return std::nullopt;
    if (!result) co_return result;
    // Counted for each reader: three sharing a lookup give three of these, while an answer from
    // the cache counts as cached instead.
    logOutcome(NativeArtworkOutcome::delivered, representativeKind(key), 1);
    co_return result;
}

void NativeArtworkBroker::finishReader(const std::string& url, const UUID& lookupID, const std::string& readerID) {
    auto pending = pending_.find(url);
    if (pending == pending_.end() || !(pending->second.id == lookupID)) return;
    pending->second.readers.erase(readerID);
    if (!pending->second.readers.empty()) return;
    auto task = pending->second.task;
    // The entry goes before the cancel, so a request made from then on starts a new lookup instead
    // of joining a dying one. The handle was copied out for that reason.
    pending_.erase(pending);
    task.cancel();
}

async::Task<std::optional<platform::Artwork>> NativeArtworkBroker::lookup(Lifetime lifetime, URL url,
                                                                          std::vector<ResourceID> ids,
                                                                          std::uint64_t generation) {
    const std::string key = url.absoluteString();
    auto self = [&]() -> NativeArtworkBroker* {
        auto alive = lifetime.lock();
        return alive ? *alive : nullptr;
    };
    if (self() == nullptr) co_return std::nullopt;
    try {
        // A failure here means no slot was obtained, so this path must not release one.
        co_await self()->limiter_.acquire();
    } catch (...) {
        if (auto* broker = self()) broker->logError(std::current_exception(), broker->representativeKind(key));
        co_return std::nullopt;
    }
    // Sorted as text, so the candidates are tried in the same order however the snapshot listed
    // them; the raw id "10" comes before "9".
    std::sort(ids.begin(), ids.end(), [](const ResourceID& a, const ResourceID& b) {
        auto text = [](const ResourceID& id) {
            return std::tuple(id.rawValue, std::string(rawValue(id.kind)), std::string(rawValue(id.origin)));
        };
        return text(a) < text(b);
    });
    // The slot is held for the whole walk over the candidates.
    auto release = [&] {
        if (auto* broker = self()) broker->limiter_.release();
    };
    // Ends the walk after an error or a cancellation, giving the slot back first. A candidate that
    // merely lacks a usable result does not come here; the loop goes on to the next.
    auto failWith = [&](std::exception_ptr error) -> std::optional<platform::Artwork> {
        release();
        if (auto* broker = self()) broker->logError(error, broker->representativeKind(key));
        return std::nullopt;
    };
    for (const ResourceID& candidate : ids) {
        if (self() == nullptr) co_return std::nullopt;
        if (async::isCancelled()) co_return failWith(std::make_exception_ptr(async::CancellationError()));
        self()->logOutcome(NativeArtworkOutcome::lookup, kindName(candidate.kind), 1);
        std::optional<NativeArtworkResult> result;
        std::exception_ptr error;
        try {
            result = co_await self()->loader_(candidate);
        } catch (...) {
            // Only kept here and handled below, once the broker has been looked up again, as it
            // may have gone during the wait.
            error = std::current_exception();
        }
        NativeArtworkBroker* broker = self();
        if (broker == nullptr) co_return std::nullopt;
        if (error) co_return failWith(error);
        const std::string_view kind = kindName(candidate.kind);
        if (!result) {
            broker->logOutcome(NativeArtworkOutcome::sdkItemMissing, kind, 1);
            continue;
        }
        // A result for another item is not used, even if it has artwork.
        if (!(result->id == candidate)) {
            broker->logOutcome(NativeArtworkOutcome::idMismatch, kind, 1);
            continue;
        }
        if (!result->artwork) {
            broker->logOutcome(NativeArtworkOutcome::sdkArtworkMissing, kind, 1);
            continue;
        }
        if (!artworkMatches(*result->artwork, url, candidate.kind)) {
            const int side = nativeSide(candidate.kind);
            broker->logOutcome(result->artwork->url(side, side) ? NativeArtworkOutcome::urlRotated
                                                               : NativeArtworkOutcome::urlUnavailable,
                               kind, 1);
        }
        // A lookup cancelled while the loader ran stores nothing.
        if (async::isCancelled()) co_return failWith(std::make_exception_ptr(async::CancellationError()));
        // After a reset the cache belongs to the new generation, so an older lookup may neither
        // fill it nor answer.
        if (broker->generation_ == generation) {
            broker->store(*result->artwork, url);
            release();
            co_return result->artwork;
        }
        broker->logOutcome(NativeArtworkOutcome::stale, kind, 1);
        release();
        co_return std::nullopt;
    }
    // No candidate gave artwork; the slot still has to go back.
    release();
    co_return std::nullopt;
}

// Drops the cached artwork and the running lookups but keeps the identities, so addresses can be
// asked for again at once. The observer is told last, when the cache is already empty.
void NativeArtworkBroker::reset() {
    ++generation_;
    auto pending = std::exchange(pending_, {});
    for (auto& [url, lookup] : pending) lookup.task.cancel();
    cache_.clear();
    raiseRevision();
}

void NativeArtworkBroker::raiseRevision() {
    // Raised before the observer runs, so that it reads the new value.
    ++revision_;
    if (revisionObserver_) revisionObserver_();
}

// Counts by kind and outcome, under keys such as "song:lookup". Totals 1, 2 and 3 are logged, then
// 25, 50 and so on; registered counts are logged every time.
void NativeArtworkBroker::logOutcome(NativeArtworkOutcome outcome, std::string_view kind, long count) {
    const std::string name(outcomeName(outcome));
    const long total = counters_[std::string(kind) + ":" + name] += count;
    if (total <= 3 || total % 25 == 0 || outcome == NativeArtworkOutcome::registered) {
        log_.log(LogLevel::notice, "Native artwork %{public}s outcome=%{public}s count=%{public}ld", kind, name, total);
    }
}

// A cancellation counts as an outcome of its own and gets no error line. Other errors are named by
// domain and code where they are an Error, else by their type with code 0.
void NativeArtworkBroker::logError(std::exception_ptr error, std::string_view kind) {
    const bool cancelled = async::isCancellationError(error);
    logOutcome(cancelled ? NativeArtworkOutcome::canceled : NativeArtworkOutcome::sdkError, kind, 1);
    if (cancelled) return;
    std::string type = "unknown";
    long code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const Error& failure) {
        type = failure.domain();
        code = failure.code();
    } catch (const std::exception& failure) {
        type = typeName(typeid(failure));
    } catch (...) {
    }
    // Each combination of kind, type and code has its own counter, so a frequent error does not
    // hide the first lines of a rare one.
    const long total = counters_["error:" + std::string(kind) + ":" + type + ":" + std::to_string(code)] += 1;
    if (total <= 3 || total % 25 == 0) {
        log_.log(LogLevel::notice, "Native artwork error class=%{public}s code=%{public}ld count=%{public}ld", type, code,
                 total);
    }
}

// Does its work only for bundle identifiers ending in ".dev". The snapshot is taken by value
// because it must last across the waits.
async::Task<void> NativeArtworkBroker::auditSchemes(UserSnapshot snapshot, std::string bundleIdentifier) {
    if (!bundleIdentifier.ends_with(".dev")) co_return;
    auto firstOf = [&](ResourceKind kind) -> std::optional<URL> {
        for (const auto& resource : snapshot.libraryResources) {
            // The first resource of the kind decides even when it has no address; later ones are
            // not tried.
            if (resource.id.kind == kind) return resource.artworkURL;
        }
        return std::nullopt;
    };
    const std::pair<ResourceKind, std::optional<URL>> samples[] = {
        {ResourceKind::song, snapshot.library.empty() ? std::nullopt : snapshot.library.front().artworkURL},
        {ResourceKind::album, firstOf(ResourceKind::album)},
        {ResourceKind::artist, firstOf(ResourceKind::artist)},
    };
    Lifetime lifetime = lifetime_;
    for (const auto& [kind, url] : samples) {
        // Once cancelled, the remaining samples are passed over in the same way as those without a
        // native address.
        if (async::isCancelled() || !url || !isNativeReference(*url)) continue;
        auto alive = lifetime.lock();
        if (!alive) co_return;
        (*alive)->logOutcome(NativeArtworkOutcome::sampleStarted, kindName(kind), 1);
        const auto artwork = co_await (*alive)->artwork(*url);
        alive = lifetime.lock();
        if (!alive) co_return;
        (*alive)->logOutcome(artwork ? NativeArtworkOutcome::sampleResolved : NativeArtworkOutcome::sampleUnavailable,
                             kindName(kind), 1);
    }
}

}  // namespace lorvane
